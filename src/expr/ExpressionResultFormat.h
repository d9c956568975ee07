#pragma once
// How the evaluator window and pixtrel-cli show values: exponent notation with 15 significant
// digits for non-zero magnitudes below 1e-4 or above 1e10, else up to 12 decimals. Locale-free:
// "." is the decimal point and "," the thousands separator.
#include <string>

namespace pixtrel {

// The value as the result line and the symbol list show it (with thousands separators) or as
// the edit prompt shows it (without).
std::string FormatExpressionValue(long double value, bool thousandsSeparators = true);

// The whole result line: the value, then "     Hex: " and the integer in hexadecimal when the
// value is a 32-bit integer (within 1e-7) of magnitude above 0.5, then "     Bin: " and eight
// binary digits when that integer is in 0..255.
std::string FormatEvaluationResult(long double value);

}  // namespace pixtrel
