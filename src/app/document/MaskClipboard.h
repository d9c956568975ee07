#pragma once
// The selection mask on the clipboard: beside the copied image, in a private format, as a
// packed 8-bit device-independent bitmap with a 256-entry grey table, the size of the image.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {

class TLinearBitmap;

// Registered name of the format and the MIME type that carries it.
inline constexpr const char* kMaskClipboardFormatName = "Image Pixtrel selection mask";
inline constexpr const char* kMaskMimeType = "application/x-pixtrel-selection-mask";

// The payload for an Indexed8 mask.
std::vector<uint8_t> EncodeMaskClipboard(const TLinearBitmap& mask);

// Reads a payload that must describe an 8-bit mask of exactly BoxWidth x BoxHeight (the size of
// the image on the clipboard beside it); its bytes are the mask values, under the grey ramp.
// Anything else (a malformed or short block, another depth, another size) raises Exception
// "Unsupported clipboard format"; Mask is then unchanged.
void DecodeMaskClipboard(const uint8_t* data, size_t length, int32_t boxWidth, int32_t boxHeight, TLinearBitmap& mask);

}  // namespace pixtrel
