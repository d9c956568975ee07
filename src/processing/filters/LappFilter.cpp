/*
 * Removes speckle by replacing samples that have few equal neighbours with a random direct
 * neighbour. Rows are first copied into one unpadded buffer so that every neighbour is a fixed
 * offset away. The repeated passes update that buffer in place, so a change can affect the samples
 * scored after it. The result is then copied back row by row. For Bgr24 with useLuma, only the
 * luma plane of a full-range YCbCr split is filtered, and the planes are merged back.
 */
#include "processing/filters/LappFilter.h"

#include <cstring>
#include <vector>

#include "image/LinearBitmap.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/ColorPlanes.h"
#include "processing/manipulation/ByteImage.h"
#include "processing/manipulation/SeededRandom.h"

namespace pixtrel {

namespace {

// The samples of an image without row padding: sample (pixel i, channel c) at i * channels + c.
struct TPackedSamples {
  std::vector<uint8_t> data;
  int64_t pixels;
  int32_t width;
  int32_t channels;
};

// Dropping the row padding makes the sample below always exactly width x channels bytes on.
TPackedSamples Pack(const TLinearBitmap& bitmap) {
  TPackedSamples samples{
      {}, static_cast<int64_t>(bitmap.Width()) * bitmap.Height(), bitmap.Width(), bitmap.PixelSize()};
  const size_t rowBytes = static_cast<size_t>(bitmap.Width()) * bitmap.PixelSize();
  samples.data.resize(rowBytes * bitmap.Height());
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    std::memcpy(samples.data.data() + rowBytes * y, bitmap.Row(y), rowBytes);
  return samples;
}

void Unpack(const TPackedSamples& samples, TLinearBitmap& bitmap) {
  const size_t rowBytes = static_cast<size_t>(bitmap.Width()) * bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    std::memcpy(bitmap.Row(y), samples.data.data() + rowBytes * y, rowBytes);
}

void LappIterations(TPackedSamples& samples, int32_t iterations, int32_t threshold, uint32_t seed) {
  const int64_t channels = samples.channels;
  const int64_t pixelStep = channels;
  const int64_t rowStep = static_cast<int64_t>(samples.width) * channels;
  const int64_t end = static_cast<int64_t>(samples.data.size());
  uint8_t* data = samples.data.data();
  // Neighbour offsets: right, left, below, above (the random choice's order), then the diagonals.
  const int64_t direct[4] = {pixelStep, -pixelStep, rowStep, -rowStep};
  const int64_t diagonal[4] = {rowStep + pixelStep, rowStep - pixelStep, -rowStep + pixelStep, -rowStep - pixelStep};
  // Example: width 5, height 4, one channel. The first scored sample is index 6 (x 1, y 1) and the
  // last is (20 - 5) - 1 = 14, the end of row 2. So every direct neighbour index stays inside the
  // buffer.
  const int64_t first = (samples.width + 1) * channels;                  // second pixel of the second row
  const int64_t last = (samples.pixels - samples.width) * channels - 1;  // last sample of the last-but-one row
  TSeededRandom random(seed);
  for (int32_t iteration = 0; iteration < iterations; ++iteration) {
    for (int64_t at = first; at <= last; ++at) {
      const uint8_t value = data[at];
      // Each offset is the same number of samples as channels, so a sample is only compared with
      // the same channel of its neighbours.
      auto same = [&](int64_t offset) { return at + offset >= 0 && at + offset < end && data[at + offset] == value; };
      int32_t score = 0;
      // A direct match scores 3 and a diagonal match scores 2, for a maximum of 20. With threshold
      // 6, two equal direct neighbours keep a sample, while one direct and one diagonal neighbour
      // (5) replace it.
      for (int64_t offset : direct) score += same(offset) ? 3 : 0;
      for (int64_t offset : diagonal) score += same(offset) ? 2 : 0;
      // The generator is drawn only for replaced samples. So the random sequence, and therefore
      // the result, depends on the order of the scan and on the seed.
      if (score < threshold) data[at] = data[at + direct[random.Below(4)]];
    }
  }
}

void LappPlane(TLinearBitmap& plane, int32_t iterations, int32_t threshold, uint32_t seed) {
  TPackedSamples samples = Pack(plane);
  LappIterations(samples, iterations, threshold, seed);
  Unpack(samples, plane);
}

}  // namespace

void LappFilter(TLinearBitmap& bitmap, int32_t iterations, int32_t threshold, bool useLuma, uint32_t seed) {
  RequireByteImage(bitmap);
  // Below 3 pixels there is no interior, and the first scored sample would fall after the last
  // one.
  if (!bitmap.HasImage() || bitmap.Width() < 3 || bitmap.Height() < 3) return;
  if (useLuma && bitmap.PixelFormat() == TPixelFormat::Bgr24) {
    TPlaneTriple planes = SplitPlanesWithMatrix(bitmap, YCbCrFullMatrix);
    // Only plane 0 (luma) is filtered; the two chroma planes pass through the merge unchanged.
    LappPlane(planes[0], iterations, threshold, seed);
    TLinearBitmap merged;
    MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), merged);
    bitmap.MoveFrom(merged);
    return;
  }
  // Without useLuma, or for Indexed8, the bytes themselves are filtered, so for Bgr24 each channel
  // is handled on its own.
  LappPlane(bitmap, iterations, threshold, seed);
}

}  // namespace pixtrel
