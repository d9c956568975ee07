#pragma once
// TPCXLoader: reads and writes PCX files of version 5 with 8 bits per plane and one plane
// (palette images, Indexed8) or three planes (Bgr24), run-length coded.
#include <string>

#include "image/FileMappedBitmapLoader.h"

namespace pixtrel {

class TPCXLoader : public TFileMappedBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "PCX"; }
  bool CanSave(const std::string& ext) const override { return ext == "PCX"; }
  std::string GetLoadFilter() const override { return "Zsoft Paintbrush (*.pcx)|*.pcx"; }
  std::string GetSaveFilter() const override { return GetLoadFilter(); }

  // Failures: EUnsupportedFileFormat "Unsupported file format" for a header it cannot read (also a
  // maximum below the minimum), "Error in bitmap data" when runs overflow the image, EInOutError
  // "Read less than expected" for data that ends early. The bitmap is changed only on success.
  // An 8-bit file without a palette after its pixels keeps the grey ramp.
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
  // Indexed8 as one plane with its palette, every other format as three planes (Gray16 and
  // Bgrx32 through Bgr24). ELinearBitmap "Invalid bitmap size" above 32767 pixels either way.
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                    const TSaveOptions& options) override;
};

// The process-wide PCX loader registered in the loader registry.
TPCXLoader& PCXLoader();

}  // namespace pixtrel
