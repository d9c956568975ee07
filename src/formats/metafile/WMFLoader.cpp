/*
 * Reads a metafile by drawing it, and writes a bitmap as one. The whole rest of the stream is read
 * into memory and classified by its bytes. It is drawn as an enhanced or a Windows metafile, then
 * reduced to an 8-bit image when it has at most 256 colours. Saving picks the kind from the
 * extension's first letter, and TWMFLoader only forwards to these two functions.
 */
#include "formats/metafile/WMFLoader.h"

#include <cctype>
#include <vector>

#include "base/Exceptions.h"
#include "formats/metafile/EMFReader.h"
#include "formats/metafile/MetafileKind.h"
#include "formats/metafile/MetafileWriter.h"
#include "formats/metafile/WMFRecords.h"
#include "formats/metafile/WMFRenderer.h"
#include "image/ColorCount.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "image/PaletteMapping.h"
#include "streams/ReadExact.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

std::vector<uint8_t> RestOfStream(TSeekableStream& stream) {
  // The buffer holds everything from the current position to the end, so the drawing can reach any
  // record by offset.
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size() - stream.Position()));
  ReadExact(stream, bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

// A drawing of few colours is kept as an 8-bit image: grey ones with the grey ramp (every
// pixel is grey, so the grey level is any of its channels), others with their own colours.
void KeepFewColorsIndexed(TLinearBitmap& picture) {
  if (CountColors(picture) > 256) return;
  if (picture.IsGrayScale()) {
    TLinearBitmap gray;
    GrayImage(picture, gray, 1.0);
    picture.MoveFrom(gray);
  } else {
    MapToPalette(picture, nullptr);
  }
}

}  // namespace

void LoadMetafile(TSeekableStream& stream, TColor background, TLinearBitmap& bitmap) {
  const std::vector<uint8_t> bytes = RestOfStream(stream);
  TLinearBitmap picture;
  // The bytes decide the kind, never the extension.
  switch (ClassifyMetafile(bytes.data(), bytes.size())) {
    case TMetafileKind::EMF: RenderEMF(bytes.data(), bytes.size(), background, picture); break;
    case TMetafileKind::PlaceableWMF:
    case TMetafileKind::PlainWMF:
      RenderWMF(wmf::CheckWMF(bytes.data(), bytes.size()), bytes.size(), background, picture);
      break;
    case TMetafileKind::Unknown: RaiseUnsupportedFileFormat();
  }
  KeepFewColorsIndexed(picture);
  // The caller's bitmap is touched only here, after drawing and reduction have succeeded, so a
  // failure leaves it as it was.
  bitmap.MoveFrom(picture);
}

void SaveMetafile(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap) {
  // The character goes through unsigned char because std::toupper on a negative char is undefined.
  // An empty extension writes a Windows metafile.
  const bool enhanced = !ext.empty() && std::toupper(static_cast<unsigned char>(ext[0])) == 'E';
  if (enhanced) {
    SaveEMF(stream, bitmap);
  } else {
    SaveWMF(stream, bitmap);
  }
}

TLoadFindings TWMFLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                         const TLoadOptions& options) {
  LoadMetafile(stream, options.Get<TMetafileLoadOptions>().BackgroundColor, bitmap);
  return {};
}

void TWMFLoader::SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                              const TSaveOptions&) {
  SaveMetafile(stream, ext, bitmap);
}

TWMFLoader& WMFLoader() {
  // A function-local static is built on first use, once, even with calls from several threads.
  static TWMFLoader loader;
  return loader;
}

}  // namespace pixtrel
