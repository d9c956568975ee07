/*
 * Applies radial lens correction to an Indexed8 or Bgr24 bitmap. LensTransform builds a
 * TLensCorrectionTransform for one strength, with the centre scaled to pixels.
 * CorrectLensDistortion uses either one transform for all channels or three, one per Bgr24 plane.
 * For each destination row it fills sample positions with SampleRow and blends them from the
 * source rows: BlendChannel writes one channel per pass, while BlendPixels writes all channels
 * from one set of positions. The result is built in a separate bitmap and moved into dest at the
 * end, so the in-place overload can read the image while writing.
 */
#include "processing/lens/LensCorrection.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/RowPointers.h"

namespace pixtrel {

namespace {

// Channel Channel of every pixel of one destination row, from the source rows at Positions.
void BlendChannel(const std::vector<const uint8_t*>& rows, const std::vector<TSamplePosition>& positions,
                  int32_t pixelSize, int32_t channel, uint8_t* out) {
  for (size_t x = 0; x < positions.size(); ++x) {
    const TSamplePosition& p = positions[x];
    // rows[p.row + 1] and the pixel after p.column stay in range, because SamplePosition keeps row
    // at most height - 2 and column at most width - 2.
    const uint8_t* top = rows[static_cast<size_t>(p.row)] + p.column * pixelSize + channel;
    const uint8_t* bottom = rows[static_cast<size_t>(p.row) + 1] + p.column * pixelSize + channel;
    out[x * static_cast<size_t>(pixelSize) + static_cast<size_t>(channel)] =
        BlendSample(top[0], top[pixelSize], bottom[0], bottom[pixelSize], static_cast<uint32_t>(p.fracX),
                    static_cast<uint32_t>(p.fracY));
  }
}

// Every channel of every pixel of one destination row from the same positions.
template <int32_t PixelSize>
void BlendPixels(const std::vector<const uint8_t*>& rows, const std::vector<TSamplePosition>& positions, uint8_t* out) {
  for (const TSamplePosition& p : positions) {
    const uint8_t* top = rows[static_cast<size_t>(p.row)] + p.column * PixelSize;
    const uint8_t* bottom = rows[static_cast<size_t>(p.row) + 1] + p.column * PixelSize;
    for (int32_t c = 0; c < PixelSize; ++c)
      *out++ = BlendSample(top[c], top[c + PixelSize], bottom[c], bottom[c + PixelSize], static_cast<uint32_t>(p.fracX),
                           static_cast<uint32_t>(p.fracY));
  }
}

}  // namespace

TLensCorrectionTransform LensTransform(int32_t width, int32_t height, const TLensParameters& parameters,
                                       double strength) {
  TLensCorrectionTransform transform(width, height);
  transform.SetCenter(width * parameters.centerX, height * parameters.centerY);
  transform.SetStrength(strength);
  return transform;
}

void CorrectLensDistortion(const TLinearBitmap& source, TLinearBitmap& dest, const TLensParameters& parameters) {
  const TPixelFormat format = source.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  // SamplePosition needs a 2 x 2 neighbourhood, so smaller images are copied instead.
  if (source.Width() < 2 || source.Height() < 2) {
    dest = source;
    return;
  }
  // One differing strength is enough: red 0.1, green 0.1, blue 0.12 takes the per-plane path.
  // Indexed8 never takes it.
  const bool perPlane =
      format == TPixelFormat::Bgr24 && (parameters.red != parameters.green || parameters.red != parameters.blue);
  // Channels in memory order: blue, green, red.
  const std::array<double, 3> strengths =
      perPlane ? std::array{parameters.blue, parameters.green, parameters.red} : std::array<double, 3>{};
  std::vector<TLensCorrectionTransform> transforms;
  if (perPlane)
    for (const double k : strengths)
      transforms.push_back(LensTransform(source.Width(), source.Height(), parameters, k));
  else
    transforms.push_back(LensTransform(source.Width(), source.Height(), parameters, parameters.red));

  TLinearBitmap result(source.Width(), source.Height(), format);
  if (source.Palette()) std::copy_n(source.Palette(), kPaletteEntryCount, result.Palette());
  const std::vector<const uint8_t*> rows = RowPointers(source);
  // Output row pointers are gathered once before the parallel loop, so each task only indexes
  // them.
  const std::vector<uint8_t*> outRows = [&] {
    std::vector<uint8_t*> pointers(static_cast<size_t>(result.Height()));
    for (int32_t y = 0; y < result.Height(); ++y) pointers[static_cast<size_t>(y)] = result.Row(y);
    return pointers;
  }();
  const int32_t pixelSize = source.PixelSize();
  ParallelFor(
      0, source.Height() - 1,
      [&](int32_t y) {
        // thread_local reuses one buffer per worker across rows; SampleRow resizes it to the row
        // width each time.
        thread_local std::vector<TSamplePosition> positions;
        uint8_t* out = outRows[static_cast<size_t>(y)];
        if (perPlane) {
          for (int32_t channel = 0; channel < 3; ++channel) {
            transforms[static_cast<size_t>(channel)].SampleRow(y, positions);
            BlendChannel(rows, positions, pixelSize, channel, out);
          }
          return;
        }
        transforms[0].SampleRow(y, positions);
        (pixelSize == 3 ? BlendPixels<3> : BlendPixels<1>)(rows, positions, out);
      },
      8);
  dest.MoveFrom(result);
}

void CorrectLensDistortion(TLinearBitmap& image, const TLensParameters& parameters) {
  TLinearBitmap result;
  CorrectLensDistortion(image, result, parameters);
  image.MoveFrom(result);
}

}  // namespace pixtrel
