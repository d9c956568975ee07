#pragma once
// TBMPLoader: reads and writes Windows device-independent bitmap files (".bmp").
// Reading gives Indexed8 for files of up to 8 bits per pixel and Bgr24 for deeper ones;
// writing stores Indexed8 (and Gray16, as its high bytes over a grey colour table) as 8-bit,
// Bgr24 as 24-bit and Bgrx32 as 32-bit files with a 40-byte header, rows bottom-up.
#include <string>

#include "image/FileMappedBitmapLoader.h"

namespace pixtrel {

class TBMPLoader : public TFileMappedBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "BMP"; }
  bool CanSave(const std::string& ext) const override { return ext == "BMP"; }
  std::string GetLoadFilter() const override { return "Windows bitmap (*.bmp)|*.bmp"; }
  std::string GetSaveFilter() const override { return GetLoadFilter(); }

  // Reads from the stream's current position. Failures: EUnsupportedFileFormat "Unsupported file format"
  // for headers it cannot decode, EInOutError "Read less than expected" for truncated pixel
  // data; the bitmap is then left released.
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                    const TSaveOptions& options) override;
};

// The process-wide BMP loader registered in the loader registry.
TBMPLoader& BMPLoader();

}  // namespace pixtrel
