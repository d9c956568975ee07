#include "formats/gif/GIFReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "base/Exceptions.h"
#include "formats/gif/GIFInterlace.h"
#include "formats/gif/GIFStreamBridge.h"
#include "formats/gif/GIFWideCodeDecoder.h"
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
// clipped to the screen. ReadLine delivers the next row of the image in file order.
template <class ReadLine>
void ReadImageRows(const GifImageDesc& desc, TLinearBitmap& image, ReadLine readLine) {
  const int32_t width = desc.Width;
  const int32_t height = desc.Height;
  const int32_t left = std::min(desc.Left, image.Width());
  const int32_t visibleWidth = std::clamp(image.Width() - desc.Left, 0, width);
  std::vector<GifPixelType> line(static_cast<size_t>(std::max(width, 1)));
  for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
    readLine(line.data(), width);
    const int32_t row = desc.Interlace ? gif::InterlacedRow(fileRow, height) : fileRow;
    const int64_t y = int64_t{desc.Top} + row;
    if (y < image.Height() && visibleWidth > 0)
      std::memcpy(image.Row(static_cast<int32_t>(y)) + left, line.data(), visibleWidth);
  }
}

// The LZW minimum code size above 8 that giflib has just refused in an image's data; 0 when it
// refused something else. giflib reads that byte last before it gives up on it.
int RefusedMinCodeSize(GifFileType* file, TGIFStreamBridge& bridge, TSeekableStream& stream) {
  bridge.RethrowCaught();
  if (file->Error != D_GIF_ERR_READ_FAILED || bridge.ReadCameShort() || stream.Position() < 1) return 0;
  stream.Seek(stream.Position() - 1);
  uint8_t size = 0;
  stream.Read(&size, 1);
  return size > 8 ? size : 0;
}

// The image descriptor, read by giflib; the minimum code size when it lies above 8 bits (the
// wide-code decoder reads the data then), else 0.
int ReadImageDescriptor(GifFileType* file, TGIFStreamBridge& bridge, TSeekableStream& stream) {
  // giflib fills the descriptor before it looks at the code size that follows it.
  if (DGifGetImageDesc(file) != GIF_ERROR) return 0;
  const int size = RefusedMinCodeSize(file, bridge, stream);
  if (size == 0) RaiseDecodeError(file->Error, bridge);
  if (size > gif::TGIFWideCodeDecoder::kMaxMinCodeSize)
    throw ELinearBitmap("Error in bitmap data (an LZW minimum code size of " + std::to_string(size) +
                        " bits, above the largest GIF allows, 11)");
  return size;
}

void ReadFirstImage(GifFileType* file, TGIFStreamBridge& bridge, TSeekableStream& stream, int64_t inputBytes,
                    TLinearBitmap& image) {
  const int wideCodeSize = ReadImageDescriptor(file, bridge, stream);
  const bool giflibDecodes = wideCodeSize == 0;
  const GifImageDesc& desc = file->Image;
  CheckDeclaredSize(desc.Width, desc.Height, inputBytes);
  image.Allocate(file->SWidth, file->SHeight, TPixelFormat::Indexed8);
  const uint8_t background = BackgroundIndex(file);
  for (int32_t y = 0; y < image.Height(); ++y) std::memset(image.Row(y), background, image.Width());
  FillPalette(file, image);
  if (giflibDecodes) {
    ReadImageRows(desc, image,
                  [&](GifPixelType* line, int32_t width) { Check(DGifGetLine(file, line, width), file, bridge); });
  } else {
    gif::TGIFWideCodeDecoder decoder(stream, wideCodeSize);
    ReadImageRows(desc, image, [&](GifPixelType* line, int32_t width) { decoder.ReadLine(line, width); });
  }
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
      ReadFirstImage(file.get(), bridge, stream, inputBytes, image);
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
