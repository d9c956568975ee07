#include "base/Arithmetic.h"

#include <limits>

#include "base/Exceptions.h"

namespace pixtrel {
namespace {

[[noreturn]] void RaiseInvalidConversion() { throw EInvalidOp("Invalid floating point operation"); }

template <typename Int>
Int CheckedConvert(double integral) {
  // The bounds are exact powers of two, so the comparisons are exact.
  constexpr double lower = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double upper = -lower;  // 2^(bits-1): first value out of range
  if (!(integral >= lower && integral < upper)) RaiseInvalidConversion();
  return static_cast<Int>(integral);
}

}  // namespace

int32_t RoundToInt(double value) { return CheckedConvert<int32_t>(RoundHalfEven(value)); }
int64_t RoundToInt64(double value) { return CheckedConvert<int64_t>(RoundHalfEven(value)); }
int32_t TruncToInt(double value) { return CheckedConvert<int32_t>(std::trunc(value)); }
int64_t TruncToInt64(double value) { return CheckedConvert<int64_t>(std::trunc(value)); }

}  // namespace pixtrel
