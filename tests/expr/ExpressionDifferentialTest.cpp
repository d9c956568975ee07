// Random expressions against values computed independently in numpy.longdouble
// (tests/data/expr/make_differential.py): precedence, left-associative "^", signs, literals,
// "%" and the tolerant comparisons must agree, and so must the invalid operations. Each text
// also runs from its compiled form and through the cache, which must give the scan's outcome to
// the bit.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <string>

#include "expr/ExpressionCompiler.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionTestSupport.h"

using namespace pixtrel;
using namespace pixtrel::testing;

TEST(ExpressionDifferential, AgreesWithExtendedPrecisionReference) {
  std::ifstream in(std::string(PIXTREL_TEST_DATA) + "/expr/differential.txt");
  ASSERT_TRUE(in) << "missing differential.txt";
  TSymbolTable table;
  std::string line;
  int checked = 0, errors = 0;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string expectedText = line.substr(0, tab);
    const std::string text = line.substr(tab + 1);
    const Outcome got = EvaluateByScanning(text, table);
    ++checked;
    const auto compiled = CompileExpression(text, table);
    ASSERT_NE(compiled, nullptr) << text;
    EXPECT_TRUE(SameOutcome(Capture([&] { return compiled->Run(); }), got)) << text;
    // The cache scans a text first and runs its compiled form from the second time on.
    for (int pass = 0; pass < 2; ++pass) EXPECT_TRUE(SameOutcome(Evaluate(text, table), got)) << text;
    if (expectedText == "ERROR") {
      ++errors;
      EXPECT_EQ(got.message, "Invalid floating point operation") << text;
      continue;
    }
    long double expected;
    const auto parsed = std::from_chars(expectedText.data(), expectedText.data() + expectedText.size(), expected);
    ASSERT_EQ(parsed.ec, std::errc()) << expectedText;
    ASSERT_FALSE(got.failed) << text << ": " << got.message << " at " << got.position;
    // Both sides round every operation in the same 80-bit format; the margin only covers
    // last-place differences of library routines.
    EXPECT_TRUE(CloseTo(got.value, expected, 1e-17L)) << text;
  }
  EXPECT_EQ(checked, 2000);
  EXPECT_GT(errors, 0);
}
