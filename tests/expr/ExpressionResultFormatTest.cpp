/*
 * Checks the result line made by FormatEvaluationResult. Nonzero integers in the 32-bit signed
 * range get a Hex part, and values from 1 to 255 also get a Bin part. Large values get thousands
 * separators, and very large or very small magnitudes switch to a 15-digit exponent form.
 * FormatExpressionValue with false prints no separators, and a negative zero prints as 0.
 */
#include <gtest/gtest.h>

#include <limits>

#include "expr/ExpressionResultFormat.h"

using namespace pixtrel;

// 3.00000001 shows that a value within 1e-7 of an integer keeps its decimals but gets the hex and
// binary of that integer.
TEST(ExpressionResultFormat, ResultLines) {
  const struct {
    long double value;
    const char* line;
  } cases[] = {
      {0, "0"},
      {255, "255     Hex: FF     Bin: 11111111"},
      {1, "1     Hex: 1     Bin: 00000001"},
      {0.5L, "0.5"},
      {-0.5L, "-0.5"},
      {0.6L, "0.6"},  // not within 1e-7 of an integer
      {-1, "-1     Hex: FFFFFFFF"},
      {256, "256     Hex: 100"},
      {1234567.125L, "1,234,567.125"},
      {-1234567, "-1,234,567     Hex: FFED2979"},
      {2147483647, "2,147,483,647     Hex: 7FFFFFFF"},
      {2147483648.0L, "2,147,483,648"},  // outside the 32-bit range: no hex
      {-2147483648.0L, "-2,147,483,648     Hex: 80000000"},
      {3.00000001L, "3.00000001     Hex: 3     Bin: 00000011"},
      {1.0L / 3, "0.333333333333"},
      {1e10L, "10,000,000,000"},
      {1e11L, "1.00000000000000E+11"},
      {-1.5e-5L, "-1.50000000000000E-5"},
      {1e-4L, "0.0001"},
      {0.00001234L, "1.23400000000000E-5"},
      {1e300L, "1.00000000000000E+300"},
      {-1e-13L, "-1.00000000000000E-13"},
      {std::numeric_limits<long double>::infinity(), "INF"},
      {-std::numeric_limits<long double>::infinity(), "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatEvaluationResult(c.value), c.line) << static_cast<double>(c.value);
  EXPECT_EQ(FormatExpressionValue(1234567.5L, false), "1234567.5");
  EXPECT_EQ(FormatExpressionValue(-0.0000000000001L * 0, true), "0");
}
