/*
 * Tests the numeric and text helpers. Rounding goes half to even, and the checked conversions
 * throw EInvalidOp on NaN, infinities and out-of-range values. The inline and branch-free forms
 * must match their library counterparts over swept values. Floating-point status flags are turned
 * into EMathError messages. Text formatting and parsing ignore the locale, and percent encoding
 * and line splitting are checked case by case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/FloatingPoint.h"
#include "base/PixelRounding.h"
#include "base/TextFormat.h"

using namespace pixtrel;

// Halves go to the even neighbour: 2.5 gives 2 and -2.5 gives -2. -2147483648.4 still rounds to
// INT32_MIN, so it stays in range.
TEST(Arithmetic, RoundsHalvesToEven) {
  const struct {
    double in;
    int32_t out;
  } cases[] = {{0.5, 0},
               {1.5, 2},
               {2.5, 2},
               {-0.5, 0},
               {-1.5, -2},
               {-2.5, -2},
               {2.4999, 2},
               {2.5001, 3},
               {2147483647.0, 2147483647},
               {-2147483648.0, INT32_MIN},
               {-2147483648.4, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

// The inline form agrees with the library's on halves, on values a hair off them and on large
// values (where a double has no fraction bits left).
TEST(Arithmetic, InlineRoundingOfNonNegativeValuesMatches) {
  for (const double value : {0.0, 0.5, 1.5, 2.5, 127.5, 128.5, 0.49999999999999994, 2.5000000000000004, 65279.5,
                             65280.49, 1e15 + 0.5, 4503599627370495.5, 4503599627370495.0})
    EXPECT_EQ(RoundHalfEvenNonNegative(value), RoundHalfEven(value)) << value;
  for (int32_t i = 0; i < 100000; ++i) {
    // Adding i * 1e-7 puts most values near, not on, a hundredth, for example i = 50 gives
    // 0.50005. This tests the rounding just off halves up to about 1000.
    const double value = i * 0.01 + i * 1e-7;
    ASSERT_EQ(RoundHalfEvenNonNegative(value), RoundHalfEven(value)) << value;
  }
}

// The branch-free byte clamp gives ClampByte's byte for every double: NaN, infinities, the ends of
// the range, halves on both sides of them and values a hair off a half.
TEST(Arithmetic, QuickByteClampMatchesClampByte) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (const double value : {std::nan(""),
                             kInfinity,
                             -kInfinity,
                             -0.0,
                             0.0,
                             -1e300,
                             1e300,
                             -0.5,
                             0.5,
                             0.49999999999999994,
                             0.5000000000000001,
                             1.5,
                             2.5,
                             127.5,
                             128.5,
                             254.5,
                             254.50000000000003,
                             254.99999999999997,
                             255.0,
                             255.5,
                             256.0,
                             1e15})
    EXPECT_EQ(ClampByteQuick(value), ClampByte(value)) << value;
  // i runs from -1000 to 26999, which covers about -10 to 270 and so both ends of the byte range.
  for (int32_t i = -1000; i < 27000; ++i) {
    const double value = i * 0.01 + i * 1e-7;
    ASSERT_EQ(ClampByteQuick(value), ClampByte(value)) << value;
  }
}

TEST(Arithmetic, CheckedConversionsRejectNonFiniteAndOutOfRange) {
  // 2147483647.5 + 1 lies above INT32_MAX and -2147483649.0 lies below INT32_MIN, whether rounded
  // or truncated.
  const double bad[] = {std::nan(""), INFINITY, -INFINITY, 2147483647.5 + 1, -2147483649.0, 1e300};
  for (double v : bad) {
    EXPECT_THROW(RoundToInt(v), EInvalidOp) << v;
    EXPECT_THROW(TruncToInt(v), EInvalidOp) << v;
  }
  // Truncation goes toward zero, so -2.9 gives -2, not -3.
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(2147483647.9), 2147483647);
  EXPECT_EQ(TruncToInt64(-9223372036854775808.0), INT64_MIN);
  // The double 9.2233720368547758e18 equals 2^63, one past INT64_MAX, while -2^63 is exactly
  // INT64_MIN.
  EXPECT_THROW(TruncToInt64(9.2233720368547758e18), EInvalidOp);
}

TEST(Arithmetic, EuclideanModuloAndByteClamping) {
  // The result is never negative, whatever the signs: -7 = 2 * (-5) + 3 gives 3.
  EXPECT_EQ(EuclideanMod(-1, 5), 4);
  EXPECT_EQ(EuclideanMod(-10, 5), 0);
  EXPECT_EQ(EuclideanMod(7, -5), 2);
  EXPECT_EQ(EuclideanMod(-7, -5), 3);
  EXPECT_EQ(ClampByte(int64_t{-3}), 0);
  EXPECT_EQ(ClampByte(int64_t{300}), 255);
  // Doubles round half to even before clamping: 254.5 gives 254 and 253.5 gives 254. NaN gives 0.
  EXPECT_EQ(ClampByte(254.5), 254);
  EXPECT_EQ(ClampByte(253.5), 254);
  EXPECT_EQ(ClampByte(std::nan("")), 0);
  EXPECT_EQ(ClampByte(1e9), 255);
}

TEST(FloatingPoint, FlagsRaiseTheStandardMessages) {
  // volatile makes the divisions and the product run at run time, so they really set the status
  // flags.
  volatile double zero = 0.0, big = 1e308;
  const struct {
    double a, b;
    double (*op)(double, double);
    const char* message;
  } cases[] = {
      {zero, zero, [](double a, double b) { return a / b; }, "Invalid floating point operation"},
      {1.0, zero, [](double a, double b) { return a / b; }, "Floating point division by zero"},
      {big, big, [](double a, double b) { return a * b; }, "Floating point overflow"},
  };
  for (const auto& c : cases) {
    // Clearing before each operation means only that operation's flag can be reported. The second
    // check then requires CheckFloatingPointFlags to clear what it raised.
    ClearFloatingPointFlags();
    volatile double r = c.op(c.a, c.b);
    (void)r;
    try {
      CheckFloatingPointFlags();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_NO_THROW(CheckFloatingPointFlags()) << "flags must be cleared after raising";
  }
}

TEST(FloatingPoint, SaverRestoresTheCallersFlags) {
  ClearFloatingPointFlags();
  volatile double zero = 0.0;
  {
    // The invalid flag raised inside the block must be gone once the saver is destroyed, because
    // the caller's flags were clear.
    FloatingPointFlagsSaver saver;
    volatile double r = zero / zero;
    (void)r;
  }
  EXPECT_NO_THROW(CheckFloatingPointFlags());
}

TEST(TextFormat, SubstitutesInOrderAndIsLocaleFree) {
  EXPECT_EQ(FormatText("Error opening \"%s\" - %s", {"a.bmp", "No such file"}),
            "Error opening \"a.bmp\" - No such file");
  EXPECT_EQ(FormatText("List index out of bounds (%d)", {"-1"}), "List index out of bounds (-1)");
  // %% becomes one %, and a %s with no argument is left as text.
  EXPECT_EQ(FormatText("100%% %s", {}), "100% %s");
  EXPECT_EQ(FloatToStr(0.1), "0.1");
  double d = 0;
  EXPECT_TRUE(TryStrToFloat("2.5e-3", d));
  EXPECT_EQ(d, 2.5e-3);
  // Only the dot is a decimal separator, so "2,5" is rejected.
  EXPECT_FALSE(TryStrToFloat("2,5", d));
  EXPECT_FALSE(TryStrToFloat("abc", d));
  int64_t i = 0;
  EXPECT_TRUE(TryStrToInt("-2147483648", i));
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_FALSE(TryStrToInt("12x", i));
}

// EExpressionError also carries the position it was built with.
TEST(Exceptions, ClassNamesAreTheProgramsOwn) {
  EXPECT_STREQ(ELinearBitmap("x").ClassName(), "ELinearBitmap");
  EXPECT_STREQ(EStreamCreate("x").ClassName(), "EStreamCreate");
  EXPECT_STREQ(EExpressionError("x", 3).ClassName(), "EExpressionError");
  EXPECT_EQ(EExpressionError("x", 3).Position(), 3);
  EXPECT_STREQ(EAbort().ClassName(), "EAbort");
}

TEST(TextFormat, PercentEncodesAllButUnreservedAndSplitsLines) {
  // Only letters, digits and - _ . ~ pass unchanged. UTF-8 text is encoded byte by byte, so Ж
  // becomes %D0%96.
  EXPECT_EQ(PercentEncode("a-Z_0.~ ,/?&%"), "a-Z_0.~%20%2C%2F%3F%26%25");
  EXPECT_EQ(PercentEncode("Ж"), "%D0%96");
  const struct {
    const char* text;
    std::vector<std::string_view> lines;
  } cases[] = {{"", {}}, {"a", {"a"}}, {"a\n", {"a"}}, {"a\r\nb", {"a", "b"}}, {"a\n\nb\r", {"a", "", "b"}}};
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}
