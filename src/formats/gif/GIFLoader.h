#pragma once
// TGIFLoader: reads the first image of GIF files as Indexed8 and writes single-image GIFs
// (LoadGIF and SaveGIF).
#include <cstdint>
#include <string>

#include "formats/gif/GIFReader.h"
#include "image/BitmapLoader.h"

namespace pixtrel {

class TGIFLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "GIF"; }
  bool CanSave(const std::string& ext) const override { return ext == "GIF"; }
  std::string GetLoadFilter() const override { return "Graphics Interchange Format (*.gif)|*.gif"; }
  std::string GetSaveFilter() const override { return GetLoadFilter(); }

  // LoadGIF; the findings are its TGIFLoadFindings. Failures raise as LoadGIF says.
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                    const TSaveOptions& options) override;
};

// The process-wide GIF loader registered in the loader registry.
TGIFLoader& GIFLoader();

}  // namespace pixtrel
