/*
 * Connects the PNG reader and writer to the loader interface. Loads clear the bitmap and run
 * png::ReadPNG with the call's options, returning what it found. Saves bring the bitmap to
 * Indexed8, Gray16 or Bgr24 before png::WritePNG. CompositeAlpha flattens an alpha channel onto a
 * background.
 */
#include "formats/png/PNGLoader.h"

#include "base/Exceptions.h"
#include "formats/png/PNGReader.h"
#include "formats/png/PNGWriter.h"
#include "image/WriterFormat.h"

namespace pixtrel {

std::string TPNGLoader::GetLoadFilter() const {
  return "Portable Network Graphics (*.png)|*.png|Multiple-image Network Graphics (*.mng)|*.mng";
}

TPNGLoadFindings LoadPNG(TSeekableStream& stream, const TPNGLoadOptions& options, TLinearBitmap& bitmap) {
  TPNGLoadFindings found;
  // The bitmap starts empty, so afterwards it holds only what this read put there.
  bitmap.Release();
  png::ReadPNG(stream, bitmap, found, options.KeepExtras, options.KeepPartialImage);
  return found;
}

TLoadFindings TPNGLoader::LoadFromStream(TSeekableStream& stream, const std::string&, TLinearBitmap& bitmap,
                                         const TLoadOptions& options) {
  TLoadFindings found;
  found.Put(LoadPNG(stream, options.Get<TPNGLoadOptions>(), bitmap));
  return found;
}

void TPNGLoader::SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                              const TSaveOptions& options) {
  // Passed as storage and outlives the write below, so image may refer into it.
  TLinearBitmap converted;
  const TLinearBitmap& image =
      StoredFormOf(bitmap, {TPixelFormat::Indexed8, TPixelFormat::Gray16, TPixelFormat::Bgr24}, converted);
  png::WritePNG(stream, image, options.Get<TPNGSaveOptions>(), ext == "MNG");
}

TPNGLoader& PNGLoader() {
  static TPNGLoader loader;
  return loader;
}

void RaiseInvalidAlphaChannel() { throw Exception("Invalid alpha channel format or dimensions"); }

void CompositeAlpha(TLinearBitmap& image, const TLinearBitmap& alpha, TColor background) {
  if (alpha.PixelFormat() != TPixelFormat::Indexed8 || alpha.Width() != image.Width() ||
      alpha.Height() != image.Height())
    RaiseInvalidAlphaChannel();
  image.ConvertTo(TPixelFormat::Bgr24);
  // In blue, green, red order, the byte order of a Bgr24 pixel.
  const int back[3] = {BlueOf(background), GreenOf(background), RedOf(background)};
  for (int32_t y = 0; y < image.Height(); ++y) {
    uint8_t* pixel = image.Row(y);
    const uint8_t* a = alpha.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x, pixel += 3) {
      if (a[x] == 255) continue;
      // Example: background 255, pixel 0 and alpha 128 give (255 × 127 + 128 × 0) / 255 = 127.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>((back[c] * (255 - a[x]) + a[x] * pixel[c]) / 255);
    }
  }
}

}  // namespace pixtrel
