// "plot": the window it opens, the error it always ends with, the range it keeps; and what the
// window draws: samples, the rounded y range, rows and the breaks of the curve.
#include "expr/ExpressionPlot.h"

#include <gtest/gtest.h>

#include <limits>

#include "expr/ExpressionEval.h"
#include "expr/ExpressionTestSupport.h"

namespace pixtrel {
namespace {

using testing::Evaluate;

constexpr long double kInf = std::numeric_limits<long double>::infinity();

class PlotFunction : public ::testing::Test {
protected:
  void TearDown() override { SetPlotWindow({}); }
};

TEST_F(PlotFunction, OpensTheWindowAndFailsWithPlotKeepingTheRange) {
  TSymbolTable table;
  table.RaiseOnUndefined = true;
  Evaluate(":x=42;1", table);
  int opened = 0;
  std::vector<std::pair<long double, long double>> offered;
  SetPlotWindow([&](TPlotRequest& request) {
    ++opened;
    EXPECT_EQ(request.expression, "sin(x)+ (1)");
    offered.emplace_back(request.min, request.max);
    // The variable is bound while the window is open: the window evaluates with it.
    request.variable.Value = 0.5;
    EXPECT_DOUBLE_EQ(static_cast<double>(EvaluateExpression(request.expression, &request.table)), std::sin(0.5) + 1);
    request.min = -3;
    request.max = 4;
  });
  for (int run = 0; run < 2; ++run) {
    const testing::Outcome outcome = Evaluate("plot( sin(x)+ (1), x )", table);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message, "Plot");
    EXPECT_EQ(outcome.position, 0);
  }
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], std::make_pair(-10.0L, 10.0L));
  EXPECT_EQ(offered[1], std::make_pair(-3.0L, 4.0L));  // the range chosen last time
  EXPECT_EQ(Evaluate("x", table).value, 42);           // the user's x is back

  // Without a window (pixtrel-cli) the result is the same error.
  SetPlotWindow({});
  EXPECT_EQ(Evaluate("plot(x*2,x)", table).message, "Plot");
}

TEST_F(PlotFunction, RefusesRecursionAndBadArguments) {
  TSymbolTable table;
  table.RaiseOnUndefined = true;
  std::string inner;
  SetPlotWindow([&](TPlotRequest& request) { inner = Evaluate(request.expression, request.table).message; });
  EXPECT_EQ(Evaluate("plot(plot(x,x),x)", table).message, "Plot");
  EXPECT_EQ(inner, "");  // the plot inside the plotted expression: an empty message
  EXPECT_EQ(Evaluate("plot(x)", table).message, ", expected");
  EXPECT_EQ(Evaluate("plot(x, 3)", table).message, "Name expected");
}

TEST(PlotSamples, ErrorsAreUndefinedAndDivisionByZeroIsInfinite) {
  TSymbolTable table;
  TSymbolValue x;
  table.SetSymbol("x", std::shared_ptr<TSymbolValue>(&x, [](TSymbolValue*) {}));
  const auto reciprocal = SamplePlot("1/x", table, x, -1, 1, 5);
  ASSERT_EQ(reciprocal.size(), 5u);
  EXPECT_TRUE(reciprocal[2].defined);
  EXPECT_EQ(reciprocal[2].value, kInf);
  EXPECT_EQ(reciprocal[1].value, -2);

  const auto logarithm = SamplePlot("ln(x)", table, x, -1, 1, 5);
  EXPECT_FALSE(logarithm[0].defined);
  EXPECT_FALSE(logarithm[1].defined);
  EXPECT_EQ(logarithm[2].value, -kInf);
  // The bottom edge at 0, then the curve proper from the first positive sample on.
  const TPlotArea area{10, 0, 5, 101};
  const auto lines = PlotPolylines(logarithm, PlotYRange(logarithm), area);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 3u);
  EXPECT_EQ(lines[0][0].x, 12);
  EXPECT_EQ(lines[0][0].y, 100);

  const auto sinc = SamplePlot("sin(x)/x", table, x, -2, 2, 3);
  EXPECT_FALSE(sinc[1].defined);  // 0/0
  EXPECT_NEAR(static_cast<double>(sinc[0].value), std::sin(2.0) / 2, 1e-15);
}

TEST(PlotYRange, RoundsOutwardsTwoDecadesBelowTheSpan) {
  const auto range = [](std::vector<TPlotSample> samples) {
    const TPlotYRange r = PlotYRange(samples);
    return std::make_pair(static_cast<double>(r.min), static_cast<double>(r.max));
  };
  using P = std::pair<double, double>;
  EXPECT_EQ(range({}), P(-1, 1));
  EXPECT_EQ(range({{true, 0}, {true, 0}, {false, 7}}), P(-1, 1));
  const P span = range({{true, 0.1234L}, {true, kInf}, {true, 0.9876L}});
  EXPECT_DOUBLE_EQ(span.first, 0.123);
  EXPECT_DOUBLE_EQ(span.second, 0.988);
  const P big = range({{true, -1234}, {true, 56789}});
  EXPECT_DOUBLE_EQ(big.first, -1300);  // span 58023: steps of 100
  EXPECT_DOUBLE_EQ(big.second, 56800);
  const P flat = range({{true, 5.5L}, {true, 5.5L}});
  // Equal values: steps two decades below the value itself (0.01), the range holding it.
  EXPECT_LE(flat.first, 5.5);
  EXPECT_GE(flat.second, 5.5);
  EXPECT_LE(flat.second - flat.first, 0.0100001);
}

TEST(PlotPolylines, BreaksAtUndefinedSamplesAndRepeatedInfinities) {
  const TPlotArea area{0, 10, 6, 21};  // rows 10 ... 20
  const TPlotYRange range{0, 10};      // s = 1
  const std::vector<TPlotSample> samples = {{true, 2}, {false, 0}, {true, kInf}, {true, kInf}, {true, 10}, {true, 0}};
  const auto lines = PlotPolylines(samples, range, area);
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(lines[0].size(), 1u);  // a dot before the break
  EXPECT_EQ(lines[0][0].y, 18);
  ASSERT_EQ(lines[1].size(), 1u);  // +inf not joined to the undefined sample
  EXPECT_EQ(lines[1][0].y, 10);
  ASSERT_EQ(lines[2].size(), 3u);  // +inf after +inf starts anew, then joins the finite ones
  EXPECT_EQ(lines[2][0].x, 3);
  EXPECT_EQ(lines[2][1].y, 10);
  EXPECT_EQ(lines[2][2].y, 20);
  EXPECT_EQ(PlotRow(-kInf, range, area), 20);
  EXPECT_EQ(PlotYAtRow(15, range, area), 5);
  EXPECT_EQ(PlotXAtColumn(5, -1, 1, area), 1);
  EXPECT_EQ(PlotLabel(0.5), "0.5");
  EXPECT_EQ(PlotLabel(123456.0L), "1.2346e+05");
}

}  // namespace
}  // namespace pixtrel
