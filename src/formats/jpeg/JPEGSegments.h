#pragma once
// JPEG marker segments: building one, listing a file's header markers, and putting a file's
// metadata segments in place of the header segments an encoder wrote.
#include <cstdint>
#include <span>
#include <vector>

namespace pixtrel {

inline constexpr uint8_t kJPEGMarkerAPP0 = 0xE0;   // JFIF
inline constexpr uint8_t kJPEGMarkerAPP1 = 0xE1;   // EXIF
inline constexpr uint8_t kJPEGMarkerAPP13 = 0xED;  // IPTC in Photoshop resources
inline constexpr uint8_t kJPEGMarkerCOM = 0xFE;    // comment
inline constexpr uint8_t kJPEGMarkerSOS = 0xDA;

// The largest payload one segment can carry: its 16-bit length counts itself too.
inline constexpr size_t kMaxJPEGSegmentPayload = 65533;

// 0xFF, Marker, big-endian length, Payload. The caller keeps the payload within
// kMaxJPEGSegmentPayload; a larger one raises rather than being cut.
std::vector<uint8_t> MakeJPEGSegment(uint8_t marker, std::span<const uint8_t> payload);

// The marker bytes of the segments from the start of the file up to and including the first
// start-of-scan; stops early at the end of the data or at anything that is not a segment.
std::vector<uint8_t> ListJPEGHeaderMarkers(std::span<const uint8_t> jpeg);

// The start marker, then Segments (complete segments), then Encoded without its start marker
// and without the encoder's own header segments: an APP0 right after the start marker is
// skipped, then, each checked once at the current place and in this order, an APP1, an APP13
// and a comment. The rest is copied as it is.
std::vector<uint8_t> SpliceJPEGSegments(std::span<const uint8_t> encoded,
                                        std::span<const std::vector<uint8_t>> segments);

// Jpeg without its EXIF segments (APP1 segments whose payload starts with "Exif\0\0") among
// the header segments before the first start-of-scan; every other byte is kept as it is, so the
// decoded pixels stay the same. EJPEG "Not a JPEG file" without a start marker, "Invalid JPEG
// segment" when a header segment runs past the end.
std::vector<uint8_t> WithoutExifSegments(std::span<const uint8_t> jpeg);

}  // namespace pixtrel
