#pragma once
// Helpers shared by the expression tests: evaluate and capture either the value or the error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"

namespace pixtrel::testing {

struct Outcome {
  bool failed = false;
  long double value = 0;
  std::string message;
  int32_t position = 0;
};

// The value of evaluate(), or the EExpressionError it raised.
template <typename Evaluator>
Outcome Capture(Evaluator evaluate) {
  Outcome outcome;
  try {
    outcome.value = evaluate();
  } catch (const EExpressionError& e) {
    outcome.failed = true;
    outcome.message = e.Message();
    outcome.position = e.Position();
  }
  return outcome;
}

inline Outcome Evaluate(const std::string& text, TSymbolTable& table) {
  return Capture([&] { return EvaluateExpression(text, &table); });
}

inline Outcome EvaluateByScanning(const std::string& text, TSymbolTable& table) {
  return Capture([&] { return EvaluateExpressionByScanning(text, &table); });
}

// Identical outcomes: the same error at the same position, or the same value to the bit (the
// sign of zero included; any NaN matches any NaN).
inline ::testing::AssertionResult SameOutcome(const Outcome& a, const Outcome& b) {
  const auto describe = [](const Outcome& o) {
    return o.failed ? "error \"" + o.message + "\" at " + std::to_string(o.position)
                    : "value " + std::to_string(static_cast<double>(o.value));
  };
  bool same = a.failed == b.failed;
  if (same && a.failed) same = a.message == b.message && a.position == b.position;
  if (same && !a.failed)
    same = (std::isnan(a.value) && std::isnan(b.value)) ||
           (a.value == b.value && std::signbit(a.value) == std::signbit(b.value));
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << describe(a) << " vs " << describe(b);
}

// A table that behaves like the global one (undefined names are errors) but is private to a test.
inline TSymbolTable StrictTable() {
  TSymbolTable table;
  table.RaiseOnUndefined = true;
  return table;
}

inline ::testing::AssertionResult CloseTo(long double actual, long double expected, long double relative) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const long double scale = std::fmax(std::fabs(expected), 1e-300L);
  if (std::fabs(actual - expected) <= relative * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << static_cast<double>(actual) << " expected "
                                       << static_cast<double>(expected);
}

}  // namespace pixtrel::testing
