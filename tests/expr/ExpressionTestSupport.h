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

inline Outcome Evaluate(const std::string& text, TSymbolTable& table) {
  Outcome outcome;
  try {
    outcome.value = EvaluateExpression(text, &table);
  } catch (const EExpressionError& e) {
    outcome.failed = true;
    outcome.message = e.Message();
    outcome.position = e.Position();
  }
  return outcome;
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
