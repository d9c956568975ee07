/*
 * Implements the evaluator's operator arithmetic. OperatorLevel gives the precedence the
 * evaluator's stack compares, and ApplyOperator maps each operator character to its computation.
 * Comparisons use SameValue's tolerance and yield 1 or 0.
 */
#include "expr/ExpressionOperators.h"

#include <cmath>

namespace pixtrel::expr_operators {
namespace {

constexpr long double kSameValueEpsilon = 1e-16L;

// Repeated squaring: 3^5 has bits 101, so the result is 3 * 81 = 243. base is not squared after
// the last bit, which avoids a needless overflow.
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
    case '|':
    case '&': return 1;
    case '=':
    case '#':
    case '>':
    case '<': return 2;
    case '+':
    case '-': return 3;
    case '/':
    case '*':
    case '%': return 4;
    case '^': return 5;
    default: return 0;
  }
}

bool SameValue(long double l, long double r) {
  if (l == r) return true;  // also equal infinities, whose difference would be NaN
  const long double smaller = std::fmin(std::fabs(l), std::fabs(r));
  // Absolute tolerance up to magnitude 1, relative beyond it: 1e20 and 1e20+5000 count as the same
  // value (tolerance 1e4).
  return std::fabs(l - r) <= std::fmax(kSameValueEpsilon, kSameValueEpsilon * smaller);
}

long double Power(long double l, long double r) {
  if (r == 0) return 1.0L;
  if (l == 0 && r > 0) return 0.0L;
  if (r == std::trunc(r) && std::fabs(r) <= 2147483647.0L) return IntegerPower(l, static_cast<int64_t>(r));
  // Negative L with non-integral R takes the log of a negative number and gives NaN, which the
  // evaluator treats as an invalid operation.
  return std::exp(r * std::log(l));
}

long double Modulus(long double l, long double r) {
  // -7 % 3: quotient -2.333, fraction -0.333, result -1. R = 0 gives inf - inf = NaN.
  const long double quotient = l / r;
  return (quotient - std::trunc(quotient)) * r;
}

long double ApplyOperator(char op, long double l, long double r) {
  switch (op) {
    case '+': return l + r;
    case '-': return l - r;
    case '*': return l * r;
    case '/': return l / r;
    case '%': return Modulus(l, r);
    case '^': return Power(l, r);
    case '=': return Truth(SameValue(l, r));
    case '#': return Truth(!SameValue(l, r));
    case '<': return Truth(l < r && !SameValue(l, r));
    case '>': return Truth(l > r && !SameValue(l, r));
    case '&': return Truth(l != 0 && r != 0);
    case '|': return Truth(l != 0 || r != 0);
    default: return r;
  }
}

}  // namespace pixtrel::expr_operators
