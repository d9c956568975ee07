#pragma once
// TCR2Loader: opens the JPEG picture a CR2 camera raw file carries inside its TIFF structure,
// turned as the file's orientation says; it cannot write.
#include <string>

#include "image/BitmapLoader.h"

namespace pixtrel {

// Loads the first JPEG picture of the file's directory chain into bitmap, which is changed only
// on success. Orientation 6 turns it a quarter clockwise, 8 a quarter counter-clockwise.
// Failures: EUnsupportedFileFormat "Unsupported file format" for a file that is not little-endian TIFF
// or has no JPEG picture, EInOutError "Read less than expected" for a directory or picture
// beyond the file's end, the JPEG reader's failures for a damaged picture.
void LoadCR2(TSeekableStream& stream, TLinearBitmap& bitmap);

class TCR2Loader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "CR2"; }
  bool CanSave(const std::string&) const override { return false; }
  std::string GetLoadFilter() const override { return "CR2 Canon raw image (*.cr2)|*.cr2"; }
  std::string GetSaveFilter() const override { return ""; }
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
};

// The process-wide CR2 loader registered in the loader registry.
TCR2Loader& CR2Loader();

}  // namespace pixtrel
