/*
 * Reads a file's EXIF and IPTC metadata through Exiv2 into a private TData, lets callers read and
 * set EXIF values, and turns the held data back into complete JPEG APP1 and APP13 segments.
 * ReadFromFile and ReadFromMemory both go through ReadImageMetadata, which opens and reads the
 * image before it assigns anything, so a failed open or read leaves the earlier data as it was.
 * MakeJPEGSegments encodes the EXIF in the byte order it was read with. When the result is too
 * large or lost entries, it retries once without the thumbnail. The constructor mutes the
 * library's log messages.
 */
#include "formats/jpeg/JPEGMetadata.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exiv2/exiv2.hpp>

#include "base/Exceptions.h"
#include "formats/jpeg/JPEGSegments.h"

namespace pixtrel {

// Holds the library's objects; byte_order stays little-endian until a read succeeds, and it is the
// order every later EXIF encoding uses.
struct TJPEGMetadata::TData {
  Exiv2::ExifData exif;
  Exiv2::IptcData iptc;
  Exiv2::ByteOrder byte_order = Exiv2::littleEndian;
};

namespace {

// The library reports what it skips on stderr; for us unreadable metadata is just absent.
void MuteLibraryMessages() {
  // A static local is initialised once, so the log level is set only on the first construction,
  // however many objects follow.
  static const bool muted = [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    return true;
  }();
  (void)muted;
}

// Returns the extension with its dot, lower-cased: "Photo.JPG" gives ".jpg". A dot before the last
// '/' belongs to a directory, so "dir.v2/file" gives "".
std::string LowerExtension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = fileName.substr(dot);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// ReadFromFile checks this before opening, so a file with any other extension is never opened.
bool HasMetadataExtension(const std::string& fileName) {
  static const char* const kExtensions[] = {".jpg", ".jpeg", ".jpe", ".tif", ".tiff", ".nef"};
  const std::string extension = LowerExtension(fileName);
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](const char* known) { return extension == known; });
}

// Matches the tag name alone, not its group, so the first entry in the data's order wins when a
// name occurs in several groups.
Exiv2::ExifData::const_iterator FindByTagName(const Exiv2::ExifData& exif, std::string_view tagName) {
  return std::find_if(exif.begin(), exif.end(),
                      [&](const Exiv2::Exifdatum& datum) { return datum.tagName() == tagName; });
}

// Values longer than this (maker notes, embedded tables) are shown by their size only.
constexpr long kMaxShownValueBytes = 256;

// The library's rendering of a value; a value it cannot render shows as empty.
std::string ValueText(const Exiv2::Exifdatum& datum, const Exiv2::ExifData& exif) {
  // Printing can throw on a malformed value; that value then shows as empty instead of ending the
  // whole summary.
  try {
    return datum.print(&exif);
  } catch (const std::exception&) {
    return "";
  }
}

std::string SummaryValue(const Exiv2::Exifdatum& datum, const Exiv2::ExifData& exif) {
  // Compares the value's size in bytes: a 300-byte value shows as "(300 bytes)", while one of
  // exactly 256 bytes is still printed.
  if (datum.size() > kMaxShownValueBytes) return "(" + std::to_string(datum.size()) + " bytes)";
  return ValueText(datum, exif);
}

// Degrees from the usual three rationals (degrees, minutes, seconds); fewer are allowed.
bool ReadDegrees(const Exiv2::ExifData& exif, const char* key, const char* refKey, char negativeRef, double limit,
                 double& degrees) {
  // Accepts one to three rationals, weighted 1, 1/60 and 1/3600: 48/1, 30/1, 36/1 gives 48 + 0.5 +
  // 0.01 = 48.51.
  const auto value = exif.findKey(Exiv2::ExifKey(key));
  if (value == exif.end() || value->count() < 1 || value->count() > 3) return false;
  degrees = 0;
  double unit = 1;
  for (long i = 0; i < value->count(); ++i, unit /= 60) {
    const Exiv2::Rational part = value->toRational(i);
    // A zero denominator rejects the whole position rather than producing an infinite or NaN part.
    if (part.second == 0) return false;
    degrees += double(part.first) / double(part.second) * unit;
  }
  const auto ref = exif.findKey(Exiv2::ExifKey(refKey));
  // Only the reference's first character counts; a missing or empty reference leaves the value
  // positive, so "S" turns 48.51 into -48.51.
  if (ref != exif.end() && !ref->toString().empty() && ref->toString()[0] == negativeRef) degrees = -degrees;
  return std::isfinite(degrees) && std::fabs(degrees) <= limit;
}

// IFD0 entries that describe the layout of an uncompressed image: the EXIF encoder leaves them
// out of a JPEG's EXIF on purpose, so their absence is not a loss.
bool IsImageLayoutTag(const std::string& key) {
  // Compares whole keys, so only these exact IFD0 entries are excused.
  static const char* const kLayoutTags[] = {
      "Exif.Image.StripOffsets",          "Exif.Image.RowsPerStrip",
      "Exif.Image.StripByteCounts",       "Exif.Image.TileOffsets",
      "Exif.Image.TileByteCounts",        "Exif.Image.SubIFDs",
      "Exif.Image.JPEGInterchangeFormat", "Exif.Image.JPEGInterchangeFormatLength"};
  return std::any_of(std::begin(kLayoutTags), std::end(kLayoutTags), [&](const char* tag) { return key == tag; });
}

// rfind(group, 0) == 0 is a prefix test; entries outside these groups are not checked after
// encoding.
bool IsStandardGroup(const std::string& key) {
  for (const char* group : {"Exif.Image.", "Exif.Photo.", "Exif.GPSInfo.", "Exif.Iop.", "Exif.Thumbnail."})
    if (key.rfind(group, 0) == 0) return true;
  return false;
}

// When the EXIF data does not fit one segment the encoder quietly drops the largest entries it
// finds. We must not lose data silently, so the result is checked entry by entry.
bool KeptEveryEntry(const Exiv2::ExifData& source, const Exiv2::Blob& encoded) {
  // Decodes the encoded blob again and looks up every checked key in it. One missing key fails the
  // encoding, even when the size fits.
  Exiv2::ExifData decoded;
  Exiv2::ExifParser::decode(decoded, encoded.data(), uint32_t(encoded.size()));
  for (const Exiv2::Exifdatum& datum : source) {
    const std::string key = datum.key();
    if (!IsStandardGroup(key) || IsImageLayoutTag(key)) continue;
    if (decoded.findKey(Exiv2::ExifKey(key)) == decoded.end()) return false;
  }
  return true;
}

const uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
// sizeof counts the terminating zero, 14 bytes, and std::end includes it, so the payload starts
// with the text and its zero.
const uint8_t kPhotoshopHeader[] = "Photoshop 3.0";  // with its terminating zero byte

// The EXIF blob of an APP1 segment must leave room for the "Exif\0\0" header.
constexpr size_t kMaxExifBlob = kMaxJPEGSegmentPayload - sizeof(kExifHeader);

// The limit is 65533 - 6 = 65527 bytes of blob; an encoding that fits but dropped entries also
// fails.
bool EncodeExifFitting(const Exiv2::ExifData& exif, Exiv2::ByteOrder order, Exiv2::Blob& blob) {
  blob.clear();
  Exiv2::ExifParser::encode(blob, order, exif);
  return blob.size() <= kMaxExifBlob && KeptEveryEntry(exif, blob);
}

std::vector<uint8_t> MakeExifSegment(const Exiv2::ExifData& exif, Exiv2::ByteOrder order) {
  Exiv2::Blob blob;
  if (!EncodeExifFitting(exif, order, blob)) {
    // Erases the thumbnail from a copy, so the held metadata keeps it and only the written segment
    // goes without.
    Exiv2::ExifData withoutThumbnail = exif;
    Exiv2::ExifThumb(withoutThumbnail).erase();
    if (!EncodeExifFitting(withoutThumbnail, order, blob))
      throw Exception("EXIF data too large for a JPEG file (more than 64 KB without thumbnail)");
  }
  std::vector<uint8_t> payload(std::begin(kExifHeader), std::end(kExifHeader));
  payload.insert(payload.end(), blob.begin(), blob.end());
  return MakeJPEGSegment(kJPEGMarkerAPP1, payload);
}

std::vector<uint8_t> MakeIptcSegment(const Exiv2::IptcData& iptc) {
  // Builds the Photoshop resource block from nothing (null data, size 0), holding only the IPTC
  // data.
  const Exiv2::DataBuf resources = Exiv2::Photoshop::setIptcIrb(nullptr, 0, iptc);
  std::vector<uint8_t> payload(std::begin(kPhotoshopHeader), std::end(kPhotoshopHeader));
  payload.insert(payload.end(), resources.pData_, resources.pData_ + resources.size_);
  // Checked here so the user gets this message; MakeJPEGSegment would raise EJPEG for the same
  // payload.
  if (payload.size() > kMaxJPEGSegmentPayload) throw Exception("IPTC data too large for a JPEG file (more than 64 KB)");
  return MakeJPEGSegment(kJPEGMarkerAPP13, payload);
}

// Opens the image with Open and takes over its metadata; any failure means "no metadata".
template <typename OpenImage>
bool ReadImageMetadata(TJPEGMetadata::TData& data, OpenImage open) {
  // Opening, reading and the copies all sit in one try, so any std::exception on the way reads as
  // "no metadata".
  try {
    auto image = open();
    image->readMetadata();
    data.exif = image->exifData();
    data.iptc = image->iptcData();
    // Any order other than big-endian, including an unknown one, is stored as little-endian, so
    // later encodings always get one of the two.
    data.byte_order = image->byteOrder() == Exiv2::bigEndian ? Exiv2::bigEndian : Exiv2::littleEndian;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Mutes the log before any read, since reading is where the library reports what it skips.
TJPEGMetadata::TJPEGMetadata() : data_(std::make_unique<TData>()) { MuteLibraryMessages(); }
TJPEGMetadata::~TJPEGMetadata() = default;

bool TJPEGMetadata::ReadFromFile(const std::string& fileName) {
  if (!HasMetadataExtension(fileName)) return false;
  return ReadImageMetadata(*data_, [&] { return Exiv2::ImageFactory::open(fileName, false); });
}

bool TJPEGMetadata::ReadFromMemory(std::span<const uint8_t> data) {
  return ReadImageMetadata(*data_, [&] { return Exiv2::ImageFactory::open(data.data(), long(data.size())); });
}

bool TJPEGMetadata::HasExif() const { return !data_->exif.empty(); }
bool TJPEGMetadata::HasIptc() const { return !data_->iptc.empty(); }

std::string TJPEGMetadata::TagText(std::string_view tagName) const {
  const auto datum = FindByTagName(data_->exif, tagName);
  return datum == data_->exif.end() ? std::string() : ValueText(*datum, data_->exif);
}

void TJPEGMetadata::SetTagText(std::string_view tagName, const std::string& text) {
  const auto existing = FindByTagName(data_->exif, tagName);
  // An existing tag is rewritten under its own key, whatever its group; a new one goes under
  // Exif.Image, so "ImageDescription" becomes "Exif.Image.ImageDescription".
  const std::string key = existing != data_->exif.end() ? existing->key() : "Exif.Image." + std::string(tagName);
  data_->exif[key] = text;
}

std::string TJPEGMetadata::SummaryText() const {
  std::string text;
  for (const Exiv2::Exifdatum& datum : data_->exif) {
    if (!text.empty()) text += '\n';
    // Falls back to the tag name when the library has no label for it.
    text += datum.tagLabel().empty() ? datum.tagName() : datum.tagLabel();
    text += ": ";
    text += SummaryValue(datum, data_->exif);
  }
  return text;
}

void TJPEGMetadata::SetImageSize(int32_t width, int32_t height) {
  // Overwrites the entries or adds them, as unsigned 32-bit values.
  data_->exif["Exif.Photo.PixelXDimension"] = uint32_t(width);
  data_->exif["Exif.Photo.PixelYDimension"] = uint32_t(height);
}

bool TJPEGMetadata::GPSPosition(TGPSPosition& position) const {
  try {
    // Longitude is read only after the latitude succeeds; on a false result, position.latitude may
    // already have been overwritten.
    return ReadDegrees(data_->exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 'S', 90,
                       position.latitude) &&
           ReadDegrees(data_->exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 'W', 180,
                       position.longitude);
  } catch (const std::exception&) {
    return false;
  }
}

std::vector<std::vector<uint8_t>> TJPEGMetadata::MakeJPEGSegments() const {
  std::vector<std::vector<uint8_t>> segments;
  try {
    // EXIF first, then IPTC: the APP1 segment always comes before the APP13 one.
    if (!data_->exif.empty()) segments.push_back(MakeExifSegment(data_->exif, data_->byte_order));
    if (!data_->iptc.empty()) segments.push_back(MakeIptcSegment(data_->iptc));
  } catch (const Exception&) {
    throw;
  } catch (const std::exception& e) {
    // The library's own errors reach the user as ours, with its text.
    throw Exception(std::string("Cannot write the image metadata: ") + e.what());
  }
  return segments;
}

}  // namespace pixtrel
