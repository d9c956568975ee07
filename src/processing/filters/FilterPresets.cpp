/*
 * Builds the TFilterSpec of each predefined filter, either computed from a size or gain parameter
 * or copied from a fixed 7 x 7 table. Parameters are validated before any coefficient is written.
 */
#include "processing/filters/FilterPresets.h"

#include <cmath>
#include <string>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

constexpr int32_t kR = TFilterSpec::kRadius;

int32_t CheckedSize(double parameter, int32_t lowest) {
  // The negated test also rejects NaN; the range is checked before rounding, so 2.4 passes and
  // becomes 2.
  if (!(parameter >= lowest && parameter <= TFilterSpec::kSide))
    throw ERangeError("Filter size must be " + std::to_string(lowest) + " ... 7");
  return RoundToInt(parameter);
}

// Fills rows dy = -3 ... 3 of a TFilterSpec from a row-major 7 x 7 table.
TFilterSpec FromRows(const int32_t (&rows)[7][7], double divisor, int32_t offset) {
  TFilterSpec spec;
  for (int32_t dy = -kR; dy <= kR; ++dy)
    for (int32_t dx = -kR; dx <= kR; ++dx) spec.At(dx, dy) = rows[dy + kR][dx + kR];
  spec.Divisor = divisor;
  spec.Offset = offset;
  return spec;
}

// n x n of Value at offsets -(n div 2) ... n - (n div 2) - 1.
TFilterSpec Square(int32_t n, int32_t value) {
  TFilterSpec spec;
  // For even n the extra cell goes to the negative side: n = 4 covers -2 ... 1.
  for (int32_t dx = -(n / 2); dx <= n - n / 2 - 1; ++dx)
    for (int32_t dy = -(n / 2); dy <= n - n / 2 - 1; ++dy) spec.At(dx, dy) = value;
  return spec;
}

TFilterSpec Highpass(int32_t n) {
  TFilterSpec spec = Square(n, -1);
  // The coefficients sum to 0, so flat areas come out at Offset 127; n = 3 gives centre 8 and
  // divisor 9.
  spec.At(0, 0) = n * n - 1;
  spec.Divisor = n * n;
  spec.Offset = 127;
  return spec;
}

TFilterSpec Prewitt(int32_t n) {
  const int32_t b = n / 2;
  TFilterSpec spec;
  for (int32_t dy = -b; dy <= b; ++dy)
    for (int32_t dx = -b; dx <= n - b - 1; ++dx) spec.At(dx, dy) = dy;
  // The divisor is the sum of the positive coefficients, n columns times 1 + ... + b; n = 3 gives
  // 3.
  spec.Divisor = n * b * (b + 1) / 2;
  spec.Offset = 127;
  return spec;
}

TFilterSpec HighBoost(double a) {
  if (!(a >= 1 && a <= 10)) throw ERangeError("A must be 1 ... 10");
  TFilterSpec spec;
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) spec.At(dx, dy) = -100;
  // The coefficients sum to 900 x (a - 1): a = 2 gives centre 1700 and a sum equal to the divisor.
  spec.At(0, 0) = RoundToInt(a * 900) - 100;
  spec.Divisor = 900;
  return spec;
}

TFilterSpec GaussSmooth() {
  TFilterSpec spec;
  for (int32_t dx = -kR; dx <= kR; ++dx)
    for (int32_t dy = -kR; dy <= kR; ++dy) spec.At(dx, dy) = RoundToInt(std::exp(-(dx * dx + dy * dy) / 4.0) * 20);
  return spec;
}

// Rows and columns 2 ... 4 are offsets -1 ... 1: the centre 16 and the eight -1 sum to 8, the
// divisor.
constexpr int32_t kSharpen[7][7] = {{}, {}, {0, 0, -1, -1, -1}, {0, 0, -1, 16, -1}, {0, 0, -1, -1, -1}, {}, {}};
constexpr int32_t kRoberts[7][7] = {{}, {}, {}, {0, 0, 0, 1}, {0, 0, 0, 0, -1}, {}, {}};
constexpr int32_t kSobel[7][7] = {{}, {}, {0, 0, -1, -2, -1}, {}, {0, 0, 1, 2, 1}, {}, {}};
// Rows dy = 1 ... 3 negate rows -3 ... -1 and row 0 is zero, so the sum is 0 and flat areas map to
// 127.
constexpr int32_t kGaussHighpass[7][7] = {
    {-1227, -2506, -3846, -4437, -3846, -2506, -1227}, {-1670, -3412, -5238, -6042, -5238, -3412, -1670},
    {-1282, -2619, -4020, -4638, -4020, -2619, -1282}, {},
    {1282, 2619, 4020, 4638, 4020, 2619, 1282},        {1670, 3412, 5238, 6042, 5238, 3412, 1670},
    {1227, 2506, 3846, 4437, 3846, 2506, 1227}};

}  // namespace

TFilterSpec FilterPreset(int32_t index, double parameter) {
  switch (index) {
    case kPresetUser: return EmptyFilterSpec();
    case kPresetSmooth: {
      const int32_t n = CheckedSize(parameter, 2);
      TFilterSpec spec = Square(n, 1);
      spec.Divisor = n * n;
      return spec;
    }
    case kPresetSharpen: return FromRows(kSharpen, 8, 0);
    case kPresetHighBoost: return HighBoost(parameter);
    case kPresetHighpass: return Highpass(CheckedSize(parameter, 2));
    case kPresetRoberts: return FromRows(kRoberts, 1, 127);
    case kPresetPrewitt: return Prewitt(CheckedSize(parameter, 3));
    case kPresetSobel: return FromRows(kSobel, 1, 127);
    case kPresetGaussHighpass: return FromRows(kGaussHighpass, 66757, 127);
    case kPresetGaussSmooth: return GaussSmooth();
    default: throw Exception("Not implemented");
  }
}

}  // namespace pixtrel
