#pragma once
// TGIFLoader: reads the first image of GIF files as Indexed8 and writes single-image GIFs
// (LoadGIF and SaveGIF).
#include <cstdint>
#include <string>

#include "image/BitmapLoader.h"

namespace pixtrel {

class TGIFLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "GIF"; }
  bool CanSave(const std::string& ext) const override { return ext == "GIF"; }
  std::string GetLoadFilter() const override { return "Graphics Interchange Format (*.gif)|*.gif"; }
  std::string GetSaveFilter() const override { return GetLoadFilter(); }

  // LoadGIF; keeps the transparent colour it found. Failures raise as LoadGIF says.
  void LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;

  // The colour of the last loaded GIF's transparent index, -1 when it had none. The document
  // window reads it after a load: main thread only.
  int32_t TransparentColor = -1;
};

// The process-wide GIF loader registered in the loader registry.
TGIFLoader& GIFLoader();

}  // namespace pixtrel
