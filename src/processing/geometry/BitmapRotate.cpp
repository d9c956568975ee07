#include "processing/geometry/BitmapRotate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/GammaTable.h"
#include "image/QuarterTurns.h"
#include "image/RowPointers.h"
#include "processing/geometry/DominantColor.h"

namespace pixtrel {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kQuarterTolerance = 1e-4;

// Destination pixel (x, y) maps back to the source around the two centres.
struct TBackMapping {
  double cosine, sine;
  int32_t sourceCentreX, sourceCentreY, destCentreX, destCentreY;

  double SourceX(int32_t x, int32_t y) const {
    return sourceCentreX + cosine * (x - destCentreX) - sine * (y - destCentreY);
  }
  double SourceY(int32_t x, int32_t y) const {
    return sourceCentreY + sine * (x - destCentreX) + cosine * (y - destCentreY);
  }
};

// One bilinear coordinate: the lower index and the weight of the next one. A position at or
// beyond the last index (up to one pixel beyond) leans fully on the last; a position up to one
// pixel before the first uses the first. A source one pixel long uses that pixel.
struct TSampleIndex {
  bool inside;
  int32_t index;
  int32_t next;
  double fraction;
};

// Inlined: it runs twice for every destination pixel.
[[gnu::always_inline]] inline TSampleIndex SampleIndex(double position, int32_t length) {
  if (!(position > -1) || !(position < length)) return {false, 0, 0, 0};
  int32_t index = static_cast<int32_t>(position);  // trunc: -1 < position < length
  double fraction = std::max(position - index, 0.0);
  if (length == 1) return {true, 0, 0, 0};
  if (index == length - 1) {
    index = length - 2;
    fraction = 1;
  }
  return {true, index, index + 1, fraction};
}

// Weight in 1/256 of a fixed-point sample.
int32_t FixedWeight(double fraction) {
  return fraction >= 1 ? 256 : std::max(static_cast<int32_t>(fraction * 256 + 0.5), 0);
}

// The four source pixels around a back-mapped position and the weights of the right column
// and the lower row.
struct TNeighbours {
  const uint8_t *topLeft, *topRight, *bottomLeft, *bottomRight;
  double u, v;
};

// Calls Mix(neighbours, out) for every destination pixel of row Y whose source lies inside;
// the others keep the background.
template <typename Mix>
void BilinearRow(const std::vector<const uint8_t*>& source, int32_t sourceWidth, int32_t channels,
                 const TBackMapping& map, uint8_t* out, int32_t width, int32_t y, Mix mix) {
  const int32_t sourceHeight = static_cast<int32_t>(source.size());
  for (int32_t x = 0; x < width; ++x, out += channels) {
    const TSampleIndex column = SampleIndex(map.SourceX(x, y), sourceWidth);
    const TSampleIndex row = SampleIndex(map.SourceY(x, y), sourceHeight);
    if (!column.inside || !row.inside) continue;
    const uint8_t* top = source[static_cast<size_t>(row.index)];
    const uint8_t* bottom = source[static_cast<size_t>(row.next)];
    const int32_t left = column.index * channels, right = column.next * channels;
    mix(TNeighbours{top + left, top + right, bottom + left, bottom + right, column.fraction, row.fraction}, out);
  }
}

// Channels is 1 (grey) or 3 (24-bit), fixed at compile time so that the channel loop unrolls.
template <int32_t Channels>
void FixedPointRow(const std::vector<const uint8_t*>& source, int32_t sourceWidth, const TBackMapping& map,
                   uint8_t* out, int32_t width, int32_t y) {
  BilinearRow(source, sourceWidth, Channels, map, out, width, y, [](const TNeighbours& n, uint8_t* pixel) {
    const int32_t u = FixedWeight(n.u), v = FixedWeight(n.v);
    for (int32_t c = 0; c < Channels; ++c) {
      const int32_t upper = (256 - u) * n.topLeft[c] + u * n.topRight[c];
      const int32_t lower = (256 - u) * n.bottomLeft[c] + u * n.bottomRight[c];
      pixel[c] = static_cast<uint8_t>(((256 - v) * upper + v * lower) >> 16);
    }
  });
}

template <int32_t Channels>
void GammaRow(const std::vector<const uint8_t*>& source, int32_t sourceWidth, const TBackMapping& map,
              const TGammaTable& gamma, uint8_t* out, int32_t width, int32_t y) {
  BilinearRow(source, sourceWidth, Channels, map, out, width, y, [&](const TNeighbours& n, uint8_t* pixel) {
    for (int32_t c = 0; c < Channels; ++c) {
      const double upper = (1 - n.u) * gamma.ToLinear(n.topLeft[c]) + n.u * gamma.ToLinear(n.topRight[c]);
      const double lower = (1 - n.u) * gamma.ToLinear(n.bottomLeft[c]) + n.u * gamma.ToLinear(n.bottomRight[c]);
      pixel[c] = gamma.FromLinear((1 - n.v) * upper + n.v * lower);
    }
  });
}

// Palette images: doubled coordinates put pixel centres on odd numbers.
void NearestRow(const std::vector<const uint8_t*>& source, int32_t sourceWidth, const TBackMapping& map, uint8_t* out,
                int32_t width, int32_t y) {
  const int32_t sourceHeight = static_cast<int32_t>(source.size());
  const double gy = 2.0 * (y - map.destCentreY) + 1;
  for (int32_t x = 0; x < width; ++x) {
    const double gx = 2.0 * (x - map.destCentreX) + 1;
    const int32_t column =
        map.sourceCentreX + (static_cast<int32_t>(RoundHalfEven(gx * map.cosine - gy * map.sine)) - 1) / 2;
    const int32_t row =
        map.sourceCentreY + (static_cast<int32_t>(RoundHalfEven(gx * map.sine + gy * map.cosine)) - 1) / 2;
    if (column < 0 || column >= sourceWidth || row < 0 || row >= sourceHeight) continue;
    out[x] = source[static_cast<size_t>(row)][column];
  }
}

bool NearQuarter(double angle, double quarter) { return std::abs(angle - quarter) < kQuarterTolerance; }

// The exact turns for angles near a quarter; false when the angle needs resampling.
bool TurnExactly(TLinearBitmap& bitmap, double angle) {
  constexpr double pi = std::numbers::pi;
  if (NearQuarter(angle, pi))
    Rotate180(bitmap);
  else if (NearQuarter(angle, 1.5 * pi))
    RotateRight90(bitmap);
  else if (NearQuarter(angle, 0.5 * pi))
    RotateLeft90(bitmap);
  else if (!NearQuarter(angle, 0) && !NearQuarter(angle, kTwoPi))
    return false;
  return true;
}

void Resample(const TLinearBitmap& source, TLinearBitmap& dest, double gamma, double angle) {
  const TBackMapping map{std::cos(angle),     std::sin(angle),  source.Width() / 2,
                         source.Height() / 2, dest.Width() / 2, dest.Height() / 2};
  const std::vector<const uint8_t*> rows = RowPointers(source);
  const int32_t channels = source.PixelSize();
  const bool nearest = source.PixelFormat() == TPixelFormat::Indexed8 && !source.IsGrayScale();
  const TGammaTable* table = nullptr;
  std::unique_ptr<TGammaTable> gammaTable;
  if (!nearest && gamma != 1) table = (gammaTable = std::make_unique<TGammaTable>(gamma)).get();
  ParallelFor(
      0, dest.Height() - 1,
      [&](int32_t y) {
        uint8_t* out = dest.Row(y);
        if (nearest)
          NearestRow(rows, source.Width(), map, out, dest.Width(), y);
        else if (table)
          (channels == 1 ? GammaRow<1> : GammaRow<3>)(rows, source.Width(), map, *table, out, dest.Width(), y);
        else
          (channels == 1 ? FixedPointRow<1> : FixedPointRow<3>)(rows, source.Width(), map, out, dest.Width(), y);
      },
      8);
}

}  // namespace

double NormalisedAngle(double angle) {
  if (!std::isfinite(angle)) throw EInvalidOp("Invalid floating point operation");
  double normalised = std::fmod(angle, kTwoPi);
  if (normalised < 0) normalised += kTwoPi;
  return normalised;
}

TRotatedSize RotatedSize(int32_t width, int32_t height, double angle) {
  const double cosine = std::cos(angle), sine = std::sin(angle);
  double largestX = 0, largestY = 0;
  for (const double cornerX : {0.0, static_cast<double>(width)})
    for (const double cornerY : {0.0, static_cast<double>(height)}) {
      const double dx = cornerX - width / 2.0, dy = cornerY - height / 2.0;
      largestX = std::max(largestX, std::abs(RoundHalfEven(2 * (cosine * dx - sine * dy))));
      largestY = std::max(largestY, std::abs(RoundHalfEven(2 * (sine * dx + cosine * dy))));
    }
  // Corners of an image within the size limit stay far inside int32 after a turn.
  return {static_cast<int32_t>(largestX), static_cast<int32_t>(largestY)};
}

void RotateBitmap(TLinearBitmap& bitmap, TColor background, double gamma, double angle) {
  const double normalised = NormalisedAngle(angle);
  if (!bitmap.HasImage() || TurnExactly(bitmap, normalised)) return;
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  if (!std::isfinite(gamma) || gamma <= 0) throw EInvalidOp("Invalid floating point operation");
  const TRotatedSize size = RotatedSize(bitmap.Width(), bitmap.Height(), normalised);
  TLinearBitmap rotated(std::max(size.width, 1), std::max(size.height, 1), format);
  if (bitmap.Palette()) std::copy_n(bitmap.Palette(), kPaletteEntryCount, rotated.Palette());
  // A colour palette holds the background as its nearest entry; grey and 24-bit images take
  // its grey level or the colour itself.
  if (format == TPixelFormat::Indexed8 && !bitmap.IsGrayScale())
    rotated.Fill(NearestPaletteIndex(rotated, background));
  else
    rotated.FillColor(background);
  Resample(bitmap, rotated, gamma, normalised);
  bitmap.MoveFrom(rotated);
}

}  // namespace pixtrel
