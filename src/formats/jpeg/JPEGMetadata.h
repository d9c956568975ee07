#pragma once
// The EXIF and IPTC metadata of one image file, kept through load, edit and save of a JPEG
// document. Reading never raises: a file whose metadata cannot be read simply has none.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

struct TGPSPosition {
  double latitude = 0;   // degrees, north positive, -90..90
  double longitude = 0;  // degrees, east positive, -180..180
};

class TJPEGMetadata {
public:
  TJPEGMetadata();
  ~TJPEGMetadata();
  TJPEGMetadata(const TJPEGMetadata&) = delete;
  TJPEGMetadata& operator=(const TJPEGMetadata&) = delete;

  // Reads the metadata of a JPEG file (".jpg", ".jpeg", ".jpe") or a TIFF-structured file
  // (".tif", ".tiff", ".nef"); false when the extension is another or the file is unreadable.
  bool ReadFromFile(const std::string& fileName);
  // The same for a file's contents in memory (the extension rule does not apply).
  bool ReadFromMemory(std::span<const uint8_t> data);

  // Whether an EXIF segment was found (any EXIF entry is present).
  bool HasExif() const;
  bool HasIptc() const;

  // The value text of the EXIF tag named TagName ("ImageDescription", "GPSLatitude"...);
  // empty when the tag is absent.
  std::string TagText(std::string_view tagName) const;
  // Sets an EXIF text tag of the main image (e.g. "ImageDescription").
  void SetTagText(std::string_view tagName, const std::string& text);

  // "Label: value" lines of every EXIF entry, one per line; long binary values are summarised.
  std::string SummaryText() const;

  // The EXIF pixel dimensions (PixelXDimension, PixelYDimension).
  void SetImageSize(int32_t width, int32_t height);

  // The GPS position as numbers; false when it is absent or not a valid position.
  bool GPSPosition(TGPSPosition& position) const;

  // Complete JPEG segments holding the metadata: an APP1 with the EXIF data, then an APP13
  // with the IPTC data, each only when present. EXIF that no longer fits one segment loses
  // its thumbnail; if it still does not fit, or if the IPTC data is too large, this raises.
  std::vector<std::vector<uint8_t>> MakeJPEGSegments() const;

  struct TData;  // the library's objects, kept out of this header

private:
  std::unique_ptr<TData> data_;
};

}  // namespace pixtrel
