/*
 * Evens out small steps across the 8-pixel grid lines that block compression leaves. Every change
 * is written into a copy, while both passes read the untouched original, so one smoothing cannot
 * feed into another. The copy then replaces the bitmap.
 */
#include "processing/filters/JPEGBlockFilter.h"

#include <cstdlib>

#include "image/LinearBitmap.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

constexpr int32_t kBlockSize = 8;
constexpr int32_t kMaxArtefactStep = 16;

// The mean of a sample and its neighbour across a block edge, when the step between them is small.
void SmoothStep(uint8_t neighbour, uint8_t sample, uint8_t& out) {
  // The difference is taken in int, so 100 and 110 give 10 and become (210 >> 1) = 105. Values 100
  // and 117 differ by 17 and are left unchanged.
  if (std::abs(neighbour - sample) <= kMaxArtefactStep) out = static_cast<uint8_t>((neighbour + sample) >> 1);
}

}  // namespace

void JPEGBlockFilter(TLinearBitmap& bitmap) {
  RequireByteImage(bitmap);
  if (!bitmap.HasImage()) return;
  // The copy starts equal to the input, so every sample that is not smoothed keeps its value.
  TLinearBitmap result(bitmap);
  const int32_t channels = bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* in = bitmap.Row(y);
    uint8_t* out = result.Row(y);
    // Starting at column 8 means column 0 is never touched, and each grid column is blended with
    // the pixel just to its left.
    for (int32_t x = kBlockSize; x < bitmap.Width(); x += kBlockSize)
      for (int32_t c = 0; c < channels; ++c) {
        const int32_t at = x * channels + c;
        SmoothStep(in[at - channels], in[at], out[at]);
      }
  }
  const int32_t rowBytes = bitmap.Width() * channels;
  for (int32_t y = kBlockSize; y < bitmap.Height(); y += kBlockSize) {
    const uint8_t* above = bitmap.Row(y - 1);
    const uint8_t* in = bitmap.Row(y);
    uint8_t* out = result.Row(y);
    // This pass writes over the column pass at grid crossings, and both read the original bytes,
    // so a crossing gets the vertical mean.
    for (int32_t i = 0; i < rowBytes; ++i) SmoothStep(above[i], in[i], out[i]);
  }
  bitmap.MoveFrom(result);
}

}  // namespace pixtrel
