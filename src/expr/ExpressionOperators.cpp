#include "expr/ExpressionOperators.h"

#include <cmath>

namespace pixtrel::expr_operators {
namespace {

constexpr long double kSameValueEpsilon = 1e-16L;

long double IntegerPower(long double base, int64_t exponent) {
  const bool reciprocal = exponent < 0;
  uint64_t n = static_cast<uint64_t>(reciprocal ? -exponent : exponent);
  long double result = 1.0L;
  while (n != 0) {
    if (n & 1) result *= base;
    n >>= 1;
    if (n != 0) base *= base;
  }
  return reciprocal ? 1.0L / result : result;
}

long double Truth(bool value) { return value ? 1.0L : 0.0L; }

}  // namespace

int OperatorLevel(char c) {
  switch (c) {
    case '|': case '&': return 1;
    case '=': case '#': case '>': case '<': return 2;
    case '+': case '-': return 3;
    case '/': case '*': case '%': return 4;
    case '^': return 5;
    default: return 0;
  }
}

bool SameValue(long double L, long double R) {
  if (L == R) return true;  // also equal infinities, whose difference would be NaN
  const long double smaller = std::fmin(std::fabs(L), std::fabs(R));
  return std::fabs(L - R) <= std::fmax(kSameValueEpsilon, kSameValueEpsilon * smaller);
}

long double Power(long double L, long double R) {
  if (R == 0) return 1.0L;
  if (L == 0 && R > 0) return 0.0L;
  if (R == std::trunc(R) && std::fabs(R) <= 2147483647.0L)
    return IntegerPower(L, static_cast<int64_t>(R));
  return std::exp(R * std::log(L));
}

long double Modulus(long double L, long double R) {
  const long double quotient = L / R;
  return (quotient - std::trunc(quotient)) * R;
}

long double ApplyOperator(char op, long double L, long double R) {
  switch (op) {
    case '+': return L + R;
    case '-': return L - R;
    case '*': return L * R;
    case '/': return L / R;
    case '%': return Modulus(L, R);
    case '^': return Power(L, R);
    case '=': return Truth(SameValue(L, R));
    case '#': return Truth(!SameValue(L, R));
    case '<': return Truth(L < R && !SameValue(L, R));
    case '>': return Truth(L > R && !SameValue(L, R));
    case '&': return Truth(L != 0 && R != 0);
    case '|': return Truth(L != 0 || R != 0);
    default: return R;
  }
}

}  // namespace pixtrel::expr_operators
