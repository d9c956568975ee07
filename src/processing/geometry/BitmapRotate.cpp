#include "processing/geometry/BitmapRotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
#include "processing/geometry/RotateGammaRowsAvx2.h"
#include "processing/geometry/RotateRowsAvx2.h"
#include "processing/geometry/RotateSampling.h"

namespace pixtrel {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kQuarterTolerance = 1e-4;

// Calls Mix(neighbours, out) for every destination pixel of row Y whose source lies inside;
// the others keep the background.
template <typename Mix>
void BilinearRow(const TRotateSource& source, int32_t channels, const TBackMapping& map, uint8_t* out, int32_t width,
                 int32_t y, Mix mix) {
  for (int32_t x = 0; x < width; ++x, out += channels) BilinearPixel(source, channels, map, x, y, out, mix);
}

// Channels is 1 (grey) or 3 (24-bit), fixed at compile time so that the channel loop unrolls.
template <int32_t Channels>
void FixedPointRow(const TRotateSource& source, const TBackMapping& map, uint8_t* out, int32_t width, int32_t y) {
  BilinearRow(source, Channels, map, out, width, y, FixedPointMix<Channels>);
}

template <int32_t Channels>
void GammaRow(const TRotateSource& source, const TBackMapping& map, const TGammaTable& gamma, uint8_t* out,
              int32_t width, int32_t y) {
  BilinearRow(source, Channels, map, out, width, y,
              [&](const TNeighbours& n, uint8_t* pixel) { GammaMix<Channels>(gamma, n, pixel); });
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
  constexpr double kPi = std::numbers::pi;
  if (NearQuarter(angle, kPi))
    Rotate180(bitmap);
  else if (NearQuarter(angle, 1.5 * kPi))
    RotateRight90(bitmap);
  else if (NearQuarter(angle, 0.5 * kPi))
    RotateLeft90(bitmap);
  else if (!NearQuarter(angle, 0) && !NearQuarter(angle, kTwoPi))
    return false;
  return true;
}

// Destination rows and columns of a tile of the vector path: the source pixels a tile reads
// lie along a slanted strip that stays in the first-level cache, where whole rows would sweep
// across hundreds of source rows.
constexpr int32_t kTileRows = 16;
constexpr int32_t kTileColumns = 64;

// Every row starts as a copy of Background while its worker computes it, so that the image is
// written once, on all cores.
void Resample(const TLinearBitmap& source, TLinearBitmap& dest, const uint8_t* background, double gamma, double angle,
              bool useVectors) {
  const TBackMapping map{std::cos(angle),     std::sin(angle),  source.Width() / 2,
                         source.Height() / 2, dest.Width() / 2, dest.Height() / 2};
  const std::vector<const uint8_t*> rows = RowPointers(source);
  const TRotateSource sampled{rows, source.Width()};
  const int32_t channels = source.PixelSize(), width = dest.Width();
  const bool nearest = source.PixelFormat() == TPixelFormat::Indexed8 && !source.IsGrayScale();
  const TGammaTable* table = nullptr;
  std::unique_ptr<TGammaTable> gammaTable;
  if (!nearest && gamma != 1) table = (gammaTable = std::make_unique<TGammaTable>(gamma)).get();
  // Gamma 1 has vector rows for 24-bit images, other gammas for grey and 24-bit ones.
  const bool tiles = !nearest && (table || channels == 3) && useVectors && HasRotateRowsAvx2();
  const auto computeTileRow = [&](int32_t y, uint8_t* out, int32_t from, int32_t to) {
    if (table)
      GammaRowAvx2(sampled, channels, map, *table, y, out, from, to);
    else
      FixedPointColorRowAvx2(sampled, map, y, out, from, to);
  };
  const auto computeRow = [&](int32_t y, uint8_t* out) {
    if (nearest)
      NearestRow(rows, source.Width(), map, out, width, y);
    else if (table)
      (channels == 1 ? GammaRow<1> : GammaRow<3>)(sampled, map, *table, out, width, y);
    else
      (channels == 1 ? FixedPointRow<1> : FixedPointRow<3>)(sampled, map, out, width, y);
  };
  ParallelFor(
      0, (dest.Height() - 1) / kTileRows,
      [&](int32_t band) {
        const int32_t first = band * kTileRows, last = std::min(first + kTileRows, dest.Height()) - 1;
        for (int32_t y = first; y <= last; ++y) {
          std::memcpy(dest.Row(y), background, static_cast<size_t>(width) * static_cast<size_t>(channels));
          if (!tiles) computeRow(y, dest.Row(y));
        }
        if (tiles)
          for (int32_t x = 0; x < width; x += kTileColumns)
            for (int32_t y = first; y <= last; ++y)
              computeTileRow(y, dest.Row(y), x, std::min(x + kTileColumns, width));
      },
      1);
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

namespace {

void Rotate(TLinearBitmap& bitmap, TColor background, double gamma, double angle, bool useVectors) {
  const double normalised = NormalisedAngle(angle);
  if (!bitmap.HasImage() || TurnExactly(bitmap, normalised)) return;
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  if (!std::isfinite(gamma) || gamma <= 0) throw EInvalidOp("Invalid floating point operation");
  const TRotatedSize size = RotatedSize(bitmap.Width(), bitmap.Height(), normalised);
  TLinearBitmap rotated(std::max(size.width, 1), std::max(size.height, 1), format);
  TLinearBitmap backgroundRow(rotated.Width(), 1, format);
  if (bitmap.Palette()) {
    std::copy_n(bitmap.Palette(), kPaletteEntryCount, rotated.Palette());
    std::copy_n(bitmap.Palette(), kPaletteEntryCount, backgroundRow.Palette());
  }
  // A colour palette holds the background as its nearest entry; grey and 24-bit images take
  // its grey level or the colour itself.
  if (format == TPixelFormat::Indexed8 && !bitmap.IsGrayScale())
    backgroundRow.Fill(NearestPaletteIndex(backgroundRow, background));
  else
    backgroundRow.FillColor(background);
  Resample(bitmap, rotated, backgroundRow.Row(0), gamma, normalised, useVectors);
  bitmap.MoveFrom(rotated);
}

}  // namespace

void RotateBitmap(TLinearBitmap& bitmap, TColor background, double gamma, double angle) {
  Rotate(bitmap, background, gamma, angle, true);
}

void RotateBitmapScalar(TLinearBitmap& bitmap, TColor background, double gamma, double angle) {
  Rotate(bitmap, background, gamma, angle, false);
}

}  // namespace pixtrel
