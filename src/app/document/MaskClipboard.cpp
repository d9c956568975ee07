#include "app/document/MaskClipboard.h"

#include "app/document/ImageClipboard.h"
#include "base/Exceptions.h"
#include "formats/bmp/BMPInfoHeader.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

std::vector<uint8_t> EncodeMaskClipboard(const TLinearBitmap& mask) {
  if (mask.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedPixelFormat();
  TLinearBitmap gray(mask);
  GrayRamp(gray.Palette(), kPaletteEntryCount);
  return MakeDIB(gray);
}

void DecodeMaskClipboard(const uint8_t* data, size_t length, int32_t boxWidth, int32_t boxHeight, TLinearBitmap& mask) {
  // Depth and size against the box first, from the header alone; the reader then checks the
  // header against the block (table and rows included) before it allocates.
  bmp::TInfoHeader info;
  if (data == nullptr || length < bmp::kInfoHeaderSize || bmp::ReadInfoHeader(data, info) != bmp::THeaderFault::None ||
      info.bitsPerPixel != 8 || info.width != boxWidth || info.height != boxHeight)
    RaiseUnsupportedClipboardFormat();
  TLinearBitmap decoded;
  try {
    DecodePackedDIB(data, length, decoded);
  } catch (const Exception&) {
    RaiseUnsupportedClipboardFormat();
  }
  if (decoded.PixelFormat() != TPixelFormat::Indexed8 || decoded.Width() != boxWidth || decoded.Height() != boxHeight)
    RaiseUnsupportedClipboardFormat();
  GrayRamp(decoded.Palette(), kPaletteEntryCount);
  mask = std::move(decoded);
}

}  // namespace pixtrel
