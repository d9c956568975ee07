/*
 * Defines the built-in constants and the one-argument functions of the expression language. Each
 * function is a plain long double callback listed in kStandardFunctions with its name and
 * description, and AddStandardFunctions wraps each entry in a TStandardFunction. The rounding
 * functions raise EInvalidOp when the result leaves the integer range they stand for. rand and
 * randn draw from ProgramRandom, so they advance the same program-wide sequence as every other
 * caller.
 */
#include "expr/StandardFunctions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/ExpressionOperators.h"
#include "expr/ProgramRandom.h"
#include "expr/SymbolTable.h"

namespace pixtrel {
namespace {

using expr_operators::SameValue;

constexpr long double kTiny = 1e-16L;

[[noreturn]] void RaiseInvalidOperation() { throw EInvalidOp("Invalid floating point operation"); }

// Integral value checked against the range of the integer type it stands for; values outside
// raise instead of wrapping.
template <typename Int>
long double CheckedIntegral(long double integral) {
  // The accepted range is [min, -min), i.e. [-2^31, 2^31) for int32_t: floor(2147483647.5) passes,
  // while ceil of the same value (2147483648) raises. NaN fails both comparisons and raises too.
  constexpr long double lower = static_cast<long double>(std::numeric_limits<Int>::min());
  if (!(integral >= lower && integral < -lower)) RaiseInvalidOperation();
  return integral;
}

long double Sin(long double x) { return std::sin(x); }
long double Cos(long double x) { return std::cos(x); }
long double Tan(long double x) { return std::tan(x); }
long double Cot(long double x) { return 1.0L / std::tan(x); }
// Inputs outside [-1, 1] make the square root NaN; x = 1 gives atan2(1, 0) = pi/2.
long double ArcSin(long double x) { return std::atan2(x, std::sqrt(1.0L - x * x)); }
long double ArcCos(long double x) { return std::atan2(std::sqrt(1.0L - x * x), x); }
long double ArcTan(long double x) { return std::atan2(x, 1.0L); }

// Below 1e-16 the exact values 0 and 1 are returned instead of the difference of two nearly equal
// exponentials.
long double Sinh(long double x) { return std::fabs(x) <= kTiny ? 0.0L : (std::exp(x) - std::exp(-x)) / 2; }
long double Cosh(long double x) { return std::fabs(x) <= kTiny ? 1.0L : (std::exp(x) + std::exp(-x)) / 2; }
long double Tanh(long double x) { return std::fabs(x) <= kTiny ? 0.0L : Sinh(x) / Cosh(x); }
long double ArcSinh(long double x) { return std::log(x + std::sqrt(x * x + 1)); }
long double ArcCosh(long double x) { return std::log(x + (x + 1) * std::sqrt((x - 1) / (x + 1))); }
long double ArcTanh(long double x) {
  // Exactly ±1, as judged by SameValue, give ±infinity instead of a logarithm of a division by
  // zero.
  if (SameValue(x, 1.0L)) return std::numeric_limits<long double>::infinity();
  if (SameValue(x, -1.0L)) return -std::numeric_limits<long double>::infinity();
  return std::log((x + 1) / (1 - x)) / 2;
}

long double Log10(long double x) { return std::log10(x); }
long double Log2(long double x) { return std::log2(x); }
long double Ln(long double x) { return std::log(x); }
long double Sqrt(long double x) { return std::sqrt(x); }
long double Exp(long double x) { return std::exp(x); }
long double Abs(long double x) { return std::fabs(x); }

// The product stops growing once it is +inf, so a huge argument ends quickly.
long double Factorial(long double x) {
  const long double n = std::nearbyint(x);
  // NaN, negatives, infinities and values more than 1e-6 from an integer are "Undefined";
  // 4.0000001 is taken as 4 and gives 24.
  if (!(x >= 0) || !std::isfinite(x) || std::fabs(x - n) > 1e-6L) throw Exception("Undefined");
  long double product = 1.0L;
  // For 0 and 1 the loop does not run and the result is 1.
  for (long double k = 2; k <= n && !std::isinf(product); k += 1) product *= k;
  return product;
}

long double Ceil(long double x) { return CheckedIntegral<int32_t>(std::ceil(x)); }
long double Floor(long double x) { return CheckedIntegral<int32_t>(std::floor(x)); }
// nearbyint follows the current rounding mode; under the default round-to-nearest-even, 2.5 gives
// 2.
long double Round(long double x) { return CheckedIntegral<int64_t>(std::nearbyint(x)); }
// The sign is kept: -2.75 gives -0.75.
long double Frac(long double x) { return x - std::trunc(x); }

// A negative x gives values in (x, 0].
long double Rand(long double x) { return x * ProgramRandom(); }

// Polar method: u, v uniform in [-1, 1) until s = u^2 + v^2 < 1.
long double RandN(long double x) {
  long double u, s;
  do {
    u = 2 * ProgramRandom() - 1;
    const long double v = 2 * ProgramRandom() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  return x * u * std::sqrt(-2 * std::log(s) / s);
}

// The digits of x, written with no decimals, read as a binary number.
long double Binary(long double x) {
  if (!std::isfinite(x)) throw Exception("Invalid binary number");
  // Example: 101 is read as the digits "101" and gives 5; a negative number fails on its "-" sign.
  const long double rounded = std::nearbyint(x);
  // The magnitude check comes before the int64 conversion, so large values are refused before they
  // are converted.
  if (std::fabs(rounded) >= 1e17L) throw Exception("Max 16 bits in binary number");
  const std::string digits = IntToStr(static_cast<int64_t>(rounded));
  if (digits.size() > 16) throw Exception("Max 16 bits in binary number");
  long double value = 0;
  for (char c : digits) {
    if (c != '0' && c != '1') throw Exception("Invalid binary number");
    value = value * 2 + (c - '0');
  }
  return value;
}

struct StandardFunctionEntry {
  const char* name;
  TStandardFunction::TCallback callback;
  const char* description;
};

// The order of this table is the order of registration; an empty description is shown as "Standard
// function" in the symbol list.
const StandardFunctionEntry kStandardFunctions[] = {
    {"sin", Sin, ""},
    {"cos", Cos, ""},
    {"tan", Tan, ""},
    {"cot", Cot, ""},
    {"arcsin", ArcSin, ""},
    {"arccos", ArcCos, ""},
    {"arctan", ArcTan, ""},
    {"sinh", Sinh, ""},
    {"cosh", Cosh, ""},
    {"tanh", Tanh, ""},
    {"arcsinh", ArcSinh, ""},
    {"arccosh", ArcCosh, ""},
    {"arctanh", ArcTanh, ""},
    {"log10", Log10, "Base 10 logarithm"},
    {"log2", Log2, "Base 2 logarithm"},
    {"ln", Ln, "Base e logarithm"},
    {"sqrt", Sqrt, "Square root"},
    {"exp", Exp, "e^x"},
    {"fac", Factorial, "x!"},
    {"abs", Abs, "|x|"},
    {"ceil", Ceil, "Rounds up toward positive infinity"},
    {"floor", Floor, "Rounds toward negative infinity"},
    {"round", Round, "Round to nearest integer"},
    {"frac", Frac, "Fractional part of real number"},
    {"rand", Rand, "Random number in [0;x["},
    {"randn", RandN, "Gaussian random number, StdDev=x"},
    {"bin", Binary, "Convert binary number"},
};

}  // namespace

void AddStandardConstants(TSymbolTable& table) {
  table.SetSymbol("pi", std::make_shared<TSymbolValue>(3.1415926535897932385L));
  table.SetSymbol("e", std::make_shared<TSymbolValue>(std::exp(1.0L)));
  table.SetSymbol("inf", std::make_shared<TSymbolValue>(std::numeric_limits<long double>::infinity()));
  // kb, Mb and Gb are binary multiples (2^10, 2^20, 2^30).
  table.SetSymbol("kb", std::make_shared<TSymbolValue>(1024.0L));
  table.SetSymbol("Mb", std::make_shared<TSymbolValue>(1048576.0L));
  table.SetSymbol("Gb", std::make_shared<TSymbolValue>(1073741824.0L));
  // The solver reads its starting point from this symbol on every call, so redefining it changes
  // where searches begin.
  table.SetSymbol("num.Guess", std::make_shared<TParameterValue>(0.500000001L));
}

void AddStandardFunctions(TSymbolTable& table) {
  // SetSymbol replaces any symbol of the same name, so calling this again resets the functions.
  for (const StandardFunctionEntry& entry : kStandardFunctions)
    table.SetSymbol(entry.name, std::make_shared<TStandardFunction>(entry.callback, entry.description));
}

}  // namespace pixtrel
