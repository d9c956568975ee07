/*
 * Connects GIF reading and writing to the loader interface: loading forwards to LoadGIF, saving to
 * SaveGIF, and the extension and options go unused.
 */
#include "formats/gif/GIFLoader.h"

#include "formats/gif/GIFReader.h"
#include "formats/gif/GIFWriter.h"

namespace pixtrel {

TLoadFindings TGIFLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                         const TLoadOptions&) {
  TLoadFindings found;
  // The GIF-specific findings, such as a transparent colour, are passed on in the generic result.
  found.Put(LoadGIF(stream, bitmap));
  return found;
}

void TGIFLoader::SaveToStream(TSeekableStream& stream, const std::string&, const TLinearBitmap& bitmap,
                              const TSaveOptions&) {
  SaveGIF(stream, bitmap);
}

TGIFLoader& GIFLoader() {
  static TGIFLoader loader;
  return loader;
}

}  // namespace pixtrel
