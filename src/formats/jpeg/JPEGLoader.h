#pragma once
// TJPEGLoader: JPEG files for the linear bitmap. Decoding can be scaled down for previews;
// saving takes a quality or a wanted file size and keeps a document's EXIF and IPTC metadata.
// The options travel with each call (TJPEGLoadOptions, TJPEGSaveOptions).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/jpeg/JPEGMetadata.h"
#include "image/BitmapLoader.h"

namespace pixtrel {

// How a JPEG load is done.
struct TJPEGLoadOptions {
  // The size limit of a scaled load (INT32_MAX: full size).
  int32_t MaxWidth = INT32_MAX;
  int32_t MaxHeight = INT32_MAX;
  // Read the file's EXIF and IPTC metadata too (a document keeps them for its saves).
  bool ReadMetadata = false;
};

// What one JPEG load found besides the pixels.
struct TJPEGLoadFindings {
  // Size of the file's image, before any scaling.
  int32_t FullWidth = 0;
  int32_t FullHeight = 0;
  // The file's metadata when asked for and the file holds EXIF or IPTC data; metadata that
  // cannot be read never stop a load.
  std::shared_ptr<TJPEGMetadata> Metadata = nullptr;
};

// How a JPEG file is written.
struct TJPEGSaveOptions {
  // Quality 1..100; 0 or less = the codec's default.
  int32_t Quality = 0;
  // Wanted file size in bytes; 0 or less = none. 64 bits: the options allow up to
  // 2,000,000,000 KB.
  int64_t TargetSize = 0;
  // Written into the file (its EXIF pixel size set to the image's first); null = none.
  std::shared_ptr<TJPEGMetadata> Metadata = nullptr;
};

// Reads the JPEG from the stream's position to its end into bitmap, scaled down to the
// smallest size not below options' limits. Greyscale files give an Indexed8 image with the
// grey palette, colour files Bgr24. On failure bitmap is left as it was. Holds no shared state,
// so loads on several threads run side by side.
TJPEGLoadFindings LoadJPEG(TSeekableStream& stream, const TJPEGLoadOptions& options, TLinearBitmap& bitmap);

// The file a save of bitmap with options writes.
std::vector<uint8_t> EncodeJPEGFile(const TLinearBitmap& bitmap, const TJPEGSaveOptions& options);

class TJPEGLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override;
  bool CanSave(const std::string& ext) const override;
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;

  // LoadJPEG with the call's TJPEGLoadOptions; the findings are a TJPEGLoadFindings. Loading a
  // file goes through this too (the base class opens the file): there is no separate full-size
  // decoder on this platform.
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
  // Writes bitmap as JPEG with the call's TJPEGSaveOptions. Saving to a file goes through the
  // base class's safe save, so a failed encoding leaves the original file untouched.
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                    const TSaveOptions& options) override;
};

// The process-wide JPEG loader registered in the loader registry.
TJPEGLoader& JPEGLoader();

}  // namespace pixtrel
