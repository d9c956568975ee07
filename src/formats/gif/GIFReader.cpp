#include "formats/gif/GIFReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "base/Exceptions.h"
#include "formats/gif/GIFInterlace.h"
#include "formats/gif/GIFStreamBridge.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "streams/Streams.h"

namespace pixtrel {

namespace {

using gif::TGIFStreamBridge;

struct TDecoderCloser {
  void operator()(GifFileType* file) const { DGifCloseFile(file, nullptr); }
};
using TDecoder = std::unique_ptr<GifFileType, TDecoderCloser>;

// giflib's decoder errors as the program's messages. An exception the stream raised inside a
// callback takes precedence, then a file that ended early: giflib reports that as anything from
// a read failure to "not a GIF file". A read failure without a short read is giflib refusing
// the data (a code size above 8 bits).
[[noreturn]] void RaiseDecodeError(int error, TGIFStreamBridge& bridge) {
  bridge.RethrowCaught();
  if (bridge.ReadCameShort()) RaiseReadLessThanExpected();
  switch (error) {
    case D_GIF_ERR_EOF_TOO_SOON: RaiseReadLessThanExpected();
    case D_GIF_ERR_NOT_ENOUGH_MEM: RaiseOutOfMemory();
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_IMAGE_DEFECT:
    case D_GIF_ERR_DATA_TOO_BIG: RaiseErrorInBitmapData();
    default: RaiseUnsupportedFileFormat();
  }
}

void Check(int result, GifFileType* file, TGIFStreamBridge& bridge) {
  if (result == GIF_ERROR) RaiseDecodeError(file->Error, bridge);
}

// Refuses a size (screen or image) beyond the load limits or beyond what the file can hold.
void CheckDeclaredSize(int64_t width, int64_t height, int64_t inputBytes) {
  const int64_t pixels = width * height;
  if (!DeclaredPixelsFit(pixels, inputBytes)) RaiseUnsupportedFileFormat();
  CheckPixelLimit(pixels);
}

// Reads an extension record; a graphic control block sets the transparent index.
void ReadExtension(GifFileType* file, TGIFStreamBridge& bridge, int& transparentIndex) {
  int code = 0;
  GifByteType* block = nullptr;
  Check(DGifGetExtension(file, &code, &block), file, bridge);
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    GraphicsControlBlock control{};
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparentIndex = control.TransparentColor;
  }
  while (block != nullptr) Check(DGifGetExtensionNext(file, &block), file, bridge);
}

// The image's own colour map, else the screen's; the grey ramp without either.
void FillPalette(const GifFileType* file, TLinearBitmap& image) {
  const ColorMapObject* map = file->Image.ColorMap != nullptr ? file->Image.ColorMap : file->SColorMap;
  TPaletteEntry* palette = image.Palette();
  if (map == nullptr) {
    std::copy(kGrayPalette.begin(), kGrayPalette.end(), palette);
    return;
  }
  const int count = std::clamp(map->ColorCount, 0, kPaletteEntryCount);
  for (int i = 0; i < kPaletteEntryCount; ++i) {
    palette[i] = i < count ? TPaletteEntry{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red}
                           : TPaletteEntry{0, 0, 0};
  }
}

// The screen area outside the image shows the background index (given with a screen map).
uint8_t BackgroundIndex(const GifFileType* file) {
  return file->SColorMap != nullptr ? static_cast<uint8_t>(file->SBackGroundColor) : 0;
}

// Decodes the image whose descriptor giflib has just read into the screen-sized Image,
// clipped to the screen.
void ReadImageRows(GifFileType* file, TGIFStreamBridge& bridge, TLinearBitmap& image) {
  const GifImageDesc& desc = file->Image;
  const int32_t width = desc.Width;
  const int32_t height = desc.Height;
  const int32_t left = std::min(desc.Left, image.Width());
  const int32_t visibleWidth = std::clamp(image.Width() - desc.Left, 0, width);
  std::vector<GifPixelType> line(static_cast<size_t>(std::max(width, 1)));
  for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
    Check(DGifGetLine(file, line.data(), width), file, bridge);
    const int32_t row = desc.Interlace ? gif::InterlacedRow(fileRow, height) : fileRow;
    const int64_t y = int64_t{desc.Top} + row;
    if (y < image.Height() && visibleWidth > 0)
      std::memcpy(image.Row(static_cast<int32_t>(y)) + left, line.data(), visibleWidth);
  }
}

void ReadFirstImage(GifFileType* file, TGIFStreamBridge& bridge, int64_t inputBytes, TLinearBitmap& image) {
  Check(DGifGetImageDesc(file), file, bridge);
  const GifImageDesc& desc = file->Image;
  CheckDeclaredSize(desc.Width, desc.Height, inputBytes);
  image.Allocate(file->SWidth, file->SHeight, TPixelFormat::Indexed8);
  const uint8_t background = BackgroundIndex(file);
  for (int32_t y = 0; y < image.Height(); ++y) std::memset(image.Row(y), background, image.Width());
  FillPalette(file, image);
  ReadImageRows(file, bridge, image);
}

}  // namespace

TGIFLoadFindings LoadGIF(TSeekableStream& stream, TLinearBitmap& bitmap) {
  const int64_t inputBytes = stream.Available();
  TGIFStreamBridge bridge(stream);
  int error = 0;
  TDecoder file(DGifOpen(&bridge, TGIFStreamBridge::ReadCallback, &error));
  if (!file) RaiseDecodeError(error, bridge);
  if (file->SWidth <= 0 || file->SHeight <= 0) RaiseUnsupportedFileFormat();
  CheckDeclaredSize(file->SWidth, file->SHeight, inputBytes);

  int transparentIndex = NO_TRANSPARENT_COLOR;
  TLinearBitmap image;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    Check(DGifGetRecordType(file.get(), &record), file.get(), bridge);
    if (record == TERMINATE_RECORD_TYPE) RaiseUnsupportedFileFormat();
    if (record == EXTENSION_RECORD_TYPE) {
      ReadExtension(file.get(), bridge, transparentIndex);
    } else if (record == IMAGE_DESC_RECORD_TYPE) {
      ReadFirstImage(file.get(), bridge, inputBytes, image);
      break;
    }
  }
  TGIFLoadFindings findings;
  if (transparentIndex >= 0 && transparentIndex < kPaletteEntryCount)
    findings.TransparentColor = static_cast<int32_t>(PaletteEntryColor(image.Palette()[transparentIndex]));
  bitmap.MoveFrom(image);
  return findings;
}

}  // namespace pixtrel
