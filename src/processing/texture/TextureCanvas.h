#pragma once
// The working copy of a texture synthesis run: the image in 32-bit pixels (blue, green, red, and
// a fourth byte the block search uses for activity) on a canvas enlarged by N - 1, the picture at
// offset (half, half), so that every N x N window around a pixel of the picture lies inside.
#include <cstdint>
#include <vector>

namespace pixtrel {

class TLinearBitmap;

enum TCanvasState : uint8_t { kCanvasUnknown = 0, kCanvasKnown = 1, kCanvasFilled = 2 };

struct TTextureCanvas {
  int32_t Width = 0;  // of the enlarged canvas
  int32_t Height = 0;
  int32_t Half = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB
  std::vector<uint8_t> State;    // TCanvasState per pixel; the added border stays unknown

  int64_t Index(int32_t x, int32_t y) const { return static_cast<int64_t>(y) * Width + x; }
  bool IsKnown(int64_t index) const { return State[index] != kCanvasUnknown; }
  bool InPicture(int32_t x, int32_t y) const { return x >= Half && y >= Half && x < Width - Half && y < Height - Half; }
};

// Reads an Indexed8 (one value in all three channels), Bgr24 or Bgrx32 image into 32-bit pixels;
// other formats raise "Unsupported pixel format".
uint32_t ReadCanvasPixel(const uint8_t* pixel, int32_t pixelSize);
void WriteCanvasPixel(uint32_t value, uint8_t* pixel, int32_t pixelSize);

// Builds the canvas of Image; pixels whose Mask value is 0 are unknown and start as 0, so that
// nothing of what was there before leaks into the result.
TTextureCanvas MakeTextureCanvas(const TLinearBitmap& image, const TLinearBitmap& mask, int32_t texelSize);

// Writes every filled pixel back into Image and sets its Mask value to 255.
void StoreTextureCanvas(const TTextureCanvas& canvas, TLinearBitmap& image, TLinearBitmap& mask);

}  // namespace pixtrel
