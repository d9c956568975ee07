#pragma once
// The twelve binary operators of the expression language, their precedence levels and their
// arithmetic in extended precision. Division by zero and overflow give infinities; an invalid
// operation gives NaN, which the evaluator turns into its error.
#include <cmath>
#include <cstdint>

namespace pixtrel::expr_operators {

// Precedence level of an operator character: "|" "&" 1, "=" "#" ">" "<" 2, "+" "-" 3,
// "/" "*" "%" 4, "^" 5; 0 for every other character.
int OperatorLevel(char c);

// L and R count as the same value when they differ by at most the larger of 1e-16 and 1e-16
// times the smaller magnitude (equal infinities are the same value).
bool SameValue(long double l, long double r);

// L ^ R: 1 for R = 0, 0 for L = 0 and R > 0, repeated squaring for integral R up to 2^31 - 1 in
// magnitude (negative L allowed), otherwise exp(R ln L).
long double Power(long double l, long double r);

// L % R: frac(L / R) times R, the sign following L / R.
long double Modulus(long double l, long double r);

long double ApplyOperator(char op, long double l, long double r);

// The message of every invalid operation inside an evaluation.
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";

// An invalid operation is the only way to a NaN from operands that are not NaN.
inline bool BecameInvalid(long double result, long double a, long double b = 0) {
  return std::isnan(result) && !std::isnan(a) && !std::isnan(b);
}

}  // namespace pixtrel::expr_operators
