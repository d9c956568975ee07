/*
 * Runs num.argmin, num.min, num.root and num.solve through the evaluator with a strict table. Each
 * takes an expression and a variable name. During the search that variable is bound, and
 * afterwards it is restored or removed. The starting point is read from num.Guess, which must be a
 * plain value, and errors report the message and position at which argument parsing stopped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "expr/ExpressionTestSupport.h"
#include "expr/NumericSolver.h"
#include "expr/SymbolTable.h"

using namespace pixtrel;
using namespace pixtrel::testing;

// Each case has its own tolerance, from 1e-4 for the logarithm root to 1e-9 for num.min.
TEST(NumericSolver, FindsKnownRootsAndMinima) {
  const struct {
    const char* text;
    long double expected;
    long double tolerance;
  } cases[] = {
      {"num.argmin((x-3)^2, x)", 3, 1e-6L},
      {"num.min((x-3)^2+1.5, x)", 1.5L, 1e-9L},
      {"num.root(x^2-2, x)", std::sqrt(2.0L), 1e-5L},
      {"num.root( ln(t)-1 , t )", std::exp(1.0L), 1e-4L},
      {"num.solve(x*x=4, x)", 2, 1e-5L},
      {"num.solve(sin(a)=0.5, a)", std::asin(0.5L), 1e-5L},
      {"num.argmin(abs(x-(1+1)), x)*10", 20, 1e-5L},
      {"num.min(x^2, x)", 0, 0},  // results below 1e-100 are cleaned to 0
  };
  // One table serves all cases, so any num.Guess change would carry over; none is made until after
  // the loop.
  TSymbolTable table = StrictTable();
  for (const auto& c : cases) {
    const Outcome got = Evaluate(c.text, table);
    ASSERT_FALSE(got.failed) << c.text << ": " << got.message;
    EXPECT_NEAR(static_cast<double>(got.value), static_cast<double>(c.expected), static_cast<double>(c.tolerance))
        << c.text;
  }
  // The starting point is num.Guess, a parameter the user may edit.
  auto* guess = dynamic_cast<TParameterValue*>(table.FindSymbol("num.Guess"));
  ASSERT_NE(guess, nullptr);
  // Starting from -5, the search reaches the negative root, -sqrt(2).
  guess->Value = -5;
  EXPECT_NEAR(static_cast<double>(Evaluate("num.root(x^2-2, x)", table).value), -std::sqrt(2.0), 1e-5);
}

// When the starting point cannot be evaluated, the message is prefixed with Unable to evaluate
// guess, and the position comes from the inner error.
TEST(NumericSolver, ErrorsAndMessages) {
  const struct {
    const char* text;
    const char* message;
    int32_t position;
  } cases[] = {
      {"num.root(x^2+1, x)", "No solution found, try changing starting guess", 18},
      {"num.root(x^2+1 x)", ", expected", 17},
      {"num.root(x^2+1)", ", expected", 15},
      {"num.root(x^2+1, 5)", "Name expected", 17},
      {"num.solve(x*x, x)", "= not found", 17},
      {"num.solve(x=1=2, x)", "Extra = found", 19},
      {"num.root(sqrt(x-5), x)", "Unable to evaluate guess: Invalid floating point operation", 18},
      {"num.root(q+x, x)", "Unable to evaluate guess: Undefined symbol: q", 11},
      {"num.root(x, x 1", ") expected", 15},
  };
  TSymbolTable table = StrictTable();
  for (const auto& c : cases) {
    const Outcome got = Evaluate(c.text, table);
    EXPECT_EQ(got.message, c.message) << c.text;
    EXPECT_EQ(got.position, c.position) << c.text;
  }
  // num.Guess replaced by an expression symbol is refused as Guess undefined, even when its text
  // is just 1.
  table.SetSymbol("num.Guess", std::make_shared<TSymbolExpression>("1"));
  EXPECT_EQ(Evaluate("num.root(x-1, x)", table).message, "Guess undefined");
}

// x=42 comes back after every kind of solve, the failing ones included. z, unknown before the
// solve, is removed again afterwards.
TEST(NumericSolver, VariableIsRestoredAfterEverySolve) {
  TSymbolTable table = StrictTable();
  Evaluate(":x=42;", table);
  const char* texts[] = {"num.argmin((x-3)^2, x)", "num.root(x^2-2, x)", "num.solve(x*x=4, x)", "num.root(x^2+1, x)",
                         "num.root(sqrt(x-5), x)"};
  for (const char* text : texts) {
    Evaluate(text, table);
    auto* x = dynamic_cast<TSymbolValue*>(table.FindSymbol("x"));
    ASSERT_NE(x, nullptr) << text;
    EXPECT_EQ(x->Value, 42) << text;
  }
  Evaluate(":y=1;", table);
  EXPECT_EQ(table.FindSymbol("z"), nullptr);
  Evaluate("num.root(z-y, z)", table);
  EXPECT_EQ(table.FindSymbol("z"), nullptr);  // a variable that did not exist is gone again
}
