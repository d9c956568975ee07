/*
 * Builds JPEG marker segments and walks a file's header segments from just after the start marker.
 * SegmentSizeAt measures each one from its big-endian length field and gives 0 for a wrong marker
 * or a segment that runs past the data. ListJPEGHeaderMarkers stops quietly at such a place, and
 * WithoutExifSegments raises there. SpliceJPEGSegments uses the 0 to skip only those of the
 * encoder's APP0, APP1, APP13 and COM segments that are actually present.
 */
#include "formats/jpeg/JPEGSegments.h"

#include <algorithm>

#include "formats/jpeg/JPEGErrorManager.h"

namespace pixtrel {
namespace {

bool StartsWithSOI(std::span<const uint8_t> jpeg) { return jpeg.size() >= 2 && jpeg[0] == 0xFF && jpeg[1] == 0xD8; }

// Size of the segment at Position (marker bytes plus length field and payload), or 0 when no
// complete segment with that marker starts there.
size_t SegmentSizeAt(std::span<const uint8_t> jpeg, size_t position, uint8_t marker) {
  if (position + 4 > jpeg.size() || jpeg[position] != 0xFF || jpeg[position + 1] != marker) return 0;
  // The length counts its own two bytes: 00 10 is 16, so the whole segment takes 18 bytes.
  const size_t length = size_t(jpeg[position + 2]) << 8 | jpeg[position + 3];
  if (length < 2 || position + 2 + length > jpeg.size()) return 0;
  return 2 + length;
}

}  // namespace

std::vector<uint8_t> MakeJPEGSegment(uint8_t marker, std::span<const uint8_t> payload) {
  if (payload.size() > kMaxJPEGSegmentPayload) throw EJPEG("JPEG segment larger than 64 KB");
  // The field counts itself, so the largest payload of 65533 gives 65535, which still fits 16
  // bits.
  const size_t length = payload.size() + 2;
  std::vector<uint8_t> segment(4 + payload.size());
  segment[0] = 0xFF;
  segment[1] = marker;
  segment[2] = uint8_t(length >> 8);
  segment[3] = uint8_t(length & 0xFF);
  std::copy(payload.begin(), payload.end(), segment.begin() + 4);
  return segment;
}

std::vector<uint8_t> ListJPEGHeaderMarkers(std::span<const uint8_t> jpeg) {
  std::vector<uint8_t> markers;
  if (!StartsWithSOI(jpeg)) return markers;
  size_t position = 2;
  // Each segment must start with 0xFF; fill bytes or anything else end the list.
  while (position + 4 <= jpeg.size() && jpeg[position] == 0xFF) {
    const uint8_t marker = jpeg[position + 1];
    const size_t size = SegmentSizeAt(jpeg, position, marker);
    if (size == 0) break;
    markers.push_back(marker);
    // Entropy-coded data follows the start-of-scan, so nothing after it is read as segments.
    if (marker == kJPEGMarkerSOS) break;
    position += size;
  }
  return markers;
}

std::vector<uint8_t> SpliceJPEGSegments(std::span<const uint8_t> encoded,
                                        std::span<const std::vector<uint8_t>> segments) {
  if (!StartsWithSOI(encoded)) throw EJPEG("JPEG data without start marker");
  std::vector<uint8_t> result{0xFF, 0xD8};
  for (const std::vector<uint8_t>& segment : segments) result.insert(result.end(), segment.begin(), segment.end());
  size_t position = 2;
  for (uint8_t marker : {kJPEGMarkerAPP0, kJPEGMarkerAPP1, kJPEGMarkerAPP13, kJPEGMarkerCOM})
    position += SegmentSizeAt(encoded, position, marker);
  result.insert(result.end(), encoded.begin() + ptrdiff_t(position), encoded.end());
  return result;
}

std::vector<uint8_t> WithoutExifSegments(std::span<const uint8_t> jpeg) {
  if (!StartsWithSOI(jpeg)) throw EJPEG("Not a JPEG file");
  static constexpr uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
  std::vector<uint8_t> result{0xFF, 0xD8};
  size_t position = 2;
  // Stops before the start-of-scan or any byte that is not 0xFF; from there on, everything is
  // copied unchanged.
  while (position + 1 < jpeg.size() && jpeg[position] == 0xFF && jpeg[position + 1] != kJPEGMarkerSOS) {
    const uint8_t marker = jpeg[position + 1];
    const size_t size = SegmentSizeAt(jpeg, position, marker);
    if (size == 0) throw EJPEG("Invalid JPEG segment");
    // The payload starts after the marker and length bytes, so the EXIF header is compared at
    // offset 4 of the segment.
    const std::span<const uint8_t> payload = jpeg.subspan(position + 4, size - 4);
    const bool exif = marker == kJPEGMarkerAPP1 && payload.size() >= sizeof kExifHeader &&
                      std::equal(std::begin(kExifHeader), std::end(kExifHeader), payload.begin());
    if (!exif)
      result.insert(result.end(), jpeg.begin() + ptrdiff_t(position), jpeg.begin() + ptrdiff_t(position + size));
    position += size;
  }
  result.insert(result.end(), jpeg.begin() + ptrdiff_t(position), jpeg.end());
  return result;
}

}  // namespace pixtrel
