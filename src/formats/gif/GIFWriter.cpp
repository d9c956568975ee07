/*
 * Writes a bitmap as a one-image GIF. An Indexed8 bitmap keeps its indexes; any other format is
 * first brought to Bgr24 and quantised in a scratch bitmap. The palette's first 2, 16 or 256
 * entries become the global colour map. Pixels whose index lies beyond that map are remapped to
 * their nearest map colour. All giflib output goes through a TGIFStreamBridge. On any giflib
 * failure, a stream exception the bridge caught is raised first; otherwise EInOutError carries
 * giflib's error text.
 */
#include "formats/gif/GIFWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "base/Exceptions.h"
#include "formats/gif/GIFStreamBridge.h"
#include "image/ColorQuantizer.h"
#include "image/LinearBitmap.h"
#include "image/WriterFormat.h"

namespace pixtrel {

namespace {

using gif::TGIFStreamBridge;

// The GIF screen and image sizes are 16-bit fields.
constexpr int32_t kLargestSide = 65535;

struct TEncoderCloser {
  // Used only when an exception leaves SaveGIF before the explicit close, so no error is reported
  // from here.
  void operator()(GifFileType* file) const { EGifCloseFile(file, nullptr); }
};
using TEncoder = std::unique_ptr<GifFileType, TEncoderCloser>;

// A stream exception comes first, because giflib only sees the failed transfer and reports a
// generic write error.
[[noreturn]] void RaiseEncodeError(int error, TGIFStreamBridge& bridge) {
  bridge.RethrowCaught();
  const char* text = GifErrorString(error);
  throw EInOutError(text != nullptr ? text : "GIF write error");
}

void Check(int result, GifFileType* file, TGIFStreamBridge& bridge) {
  if (result == GIF_ERROR) RaiseEncodeError(file->Error, bridge);
}

// Bits of the colour map for the three sizes GIFColorTableSize gives: 2 gives 1, 16 gives 4, and
// 256 gives 8.
int32_t BitsForTableSize(int32_t tableSize) { return tableSize == 2 ? 1 : tableSize == 16 ? 4 : 8; }

// The index of the nearest of the first TableSize entries to Colour (squared distance, the
// lowest index on a tie).
uint8_t NearestEntry(const TPaletteEntry* palette, int32_t tableSize, const TPaletteEntry& color) {
  int32_t best = 0;
  // Starts above any real distance (at most 3 * 255 * 255), so entry 0 is taken when nothing is
  // closer.
  int32_t bestDistance = INT32_MAX;
  for (int32_t i = 0; i < tableSize; ++i) {
    const int32_t db = palette[i].Blue - color.Blue;
    const int32_t dg = palette[i].Green - color.Green;
    const int32_t dr = palette[i].Red - color.Red;
    const int32_t distance = db * db + dg * dg + dr * dr;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

// Index i of the image becomes entry IndexMap[i] of the table: itself inside the table, the
// nearest table colour outside it.
std::array<uint8_t, kPaletteEntryCount> IndexMapFor(const TPaletteEntry* palette, int32_t tableSize) {
  std::array<uint8_t, kPaletteEntryCount> map{};
  for (int32_t i = 0; i < kPaletteEntryCount; ++i)
    map[i] = i < tableSize ? static_cast<uint8_t>(i) : NearestEntry(palette, tableSize, palette[i]);
  return map;
}

// The palette image to write: Indexed8 as it is, anything else quantised into Scratch.
const TLinearBitmap& PaletteImageOf(const TLinearBitmap& bitmap, TLinearBitmap& scratch) {
  if (bitmap.PixelFormat() == TPixelFormat::Indexed8) return bitmap;
  const TLinearBitmap& color = StoredFormOf(bitmap, {TPixelFormat::Bgr24}, scratch);
  // StoredFormOf may return the bitmap itself. Copying it into scratch makes the quantiser work on
  // scratch, never on the caller's bitmap.
  if (&color != &scratch) scratch = color;
  QuantizeTo256(scratch, TDitherMethod::FloydSteinberg);
  return scratch;
}

void WriteImage(GifFileType* file, TGIFStreamBridge& bridge, const TLinearBitmap& image, int32_t tableSize) {
  const TPaletteEntry* palette = image.Palette();
  std::array<GifColorType, kPaletteEntryCount> colors{};
  for (int32_t i = 0; i < tableSize; ++i) colors[i] = {palette[i].Red, palette[i].Green, palette[i].Blue};
  // Colour count, bits per entry, unsorted, and the colours.
  ColorMapObject map{tableSize, BitsForTableSize(tableSize), false, colors.data()};
  // false selects the GIF87a signature.
  EGifSetGifVersion(file, false);
  // Colour resolution 8 and background index 0.
  Check(EGifPutScreenDesc(file, image.Width(), image.Height(), 8, 0, &map), file, bridge);
  // One image covering the whole screen at 0,0, not interlaced, with no local colour map.
  Check(EGifPutImageDesc(file, 0, 0, image.Width(), image.Height(), false, nullptr), file, bridge);

  const std::array<uint8_t, kPaletteEntryCount> indexMap = IndexMapFor(palette, tableSize);
  std::vector<GifPixelType> line(static_cast<size_t>(image.Width()));
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x) line[x] = indexMap[row[x]];
    Check(EGifPutLine(file, line.data(), image.Width()), file, bridge);
  }
}

}  // namespace

int32_t GIFColorTableSize(const TPaletteEntry* palette) {
  // The loop stops above entry 0, so entry 0 never counts. Example: highest non-black entry 9
  // gives 10, rounded to 16; entry 200 gives 201, rounded to 256.
  int32_t used = 2;
  for (int32_t i = kPaletteEntryCount - 1; i >= 1; --i) {
    const TPaletteEntry& entry = palette[i];
    if (entry.Red != 0 || entry.Green != 0 || entry.Blue != 0) {
      used = std::max(i + 1, 2);
      break;
    }
  }
  return used <= 2 ? 2 : used <= 16 ? 16 : kPaletteEntryCount;
}

void SaveGIF(TSeekableStream& stream, const TLinearBitmap& bitmap) {
  if (!bitmap.HasImage() || bitmap.Width() > kLargestSide || bitmap.Height() > kLargestSide) RaiseInvalidBitmapSize();
  TLinearBitmap scratch;
  const TLinearBitmap& image = PaletteImageOf(bitmap, scratch);
  // A quantised palette is written whole.
  const bool quantised = &image == &scratch;
  const int32_t tableSize = quantised ? kPaletteEntryCount : GIFColorTableSize(image.Palette());

  TGIFStreamBridge bridge(stream);
  int error = 0;
  // The bridge becomes giflib's UserData. On failure, giflib returns null and leaves its error
  // code in error.
  TEncoder file(EGifOpen(&bridge, TGIFStreamBridge::WriteCallback, &error));
  if (!file) RaiseEncodeError(error, bridge);
  WriteImage(file.get(), bridge, image, tableSize);
  // Closing writes the trailer: its failure is the save's failure.
  if (EGifCloseFile(file.release(), &error) == GIF_ERROR) RaiseEncodeError(error, bridge);
}

}  // namespace pixtrel
