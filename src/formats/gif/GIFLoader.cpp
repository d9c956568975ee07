#include "formats/gif/GIFLoader.h"

#include "formats/gif/GIFReader.h"
#include "formats/gif/GIFWriter.h"

namespace pixtrel {

void TGIFLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap) {
  TransparentColor = LoadGIF(stream, bitmap).TransparentColor;
}

void TGIFLoader::SaveToStream(TSeekableStream& stream, const std::string&, const TLinearBitmap& bitmap) {
  SaveGIF(stream, bitmap);
}

TGIFLoader& GIFLoader() {
  static TGIFLoader loader;
  return loader;
}

}  // namespace pixtrel
