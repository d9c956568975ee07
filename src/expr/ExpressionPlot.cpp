/*
 * Backs "plot(expression, x)" and the geometry of its window. TPlotFunction::Evaluate reads the
 * expression text and variable name from the call, binds the variable and hands a TPlotRequest to
 * the window set by SetPlotWindow. The remaining functions are pure: SamplePlot evaluates the
 * expression across the x range, PlotYRange picks rounded y bounds from the samples, and
 * PlotPolylines with PlotRow turns samples into pixel rows. PlotXAtColumn and PlotYAtRow invert
 * that mapping for single pixels.
 */
#include "expr/ExpressionPlot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/MainThread.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionScanner.h"
#include "expr/SymbolTable.h"

namespace pixtrel {

namespace {

using namespace expr_scanner;

// A function-local static; an empty std::function means no window is set.
TPlotWindow& PlotWindow() {
  static TPlotWindow window;
  return window;
}

// Ceiling and floor in multiples of Step.
long double RoundUpTo(long double value, long double step) { return step * std::ceil(value / step); }
long double RoundDownTo(long double value, long double step) { return step * std::floor(value / step); }

long double PlotScale(const TPlotYRange& range, const TPlotArea& area) {
  const long double span = range.max - range.min;
  return span == 0 ? 1 : (area.Height() - 1) / span;
}

}  // namespace

void SetPlotWindow(TPlotWindow window) { PlotWindow() = std::move(window); }

long double TPlotFunction::Evaluate(std::string_view text, size_t& pos, TSymbolTable& table) {
  // A plot reached while InUse is set fails at once with an empty message.
  if (InUse) throw EExpressionError("", 0);
  const InUseGuard guard(InUse);
  // The expression is taken as raw text up to the first comma outside parentheses;
  // ReadArgumentUpTo raises ", expected" if there is none.
  const std::string expression(ReadArgumentUpTo(text, pos, ','));
  ++pos;  // the comma
  SkipBlanks(text, pos);
  if (pos >= text.size() || !IsNameStart(text[pos]))
    throw EExpressionError("Name expected", static_cast<int32_t>(pos + 1));
  const std::string variableName(ReadName(text, pos));
  {
    // The variable is bound to 0 only for this block, while the window is open.
    TTemporaryBinding variable(table, variableName, 0);
    if (PlotWindow() && IsMainThread()) {
      TPlotRequest request{expression, table, variable.Value(), Min, Max};
      PlotWindow()(request);
    }
  }
  // Reached on every path, so plot never yields a value and its caller's ")" check is never
  // reached.
  throw EExpressionError("Plot", 0);
}

void AddPlotFunction(TSymbolTable& table) { table.SetSymbol("plot", std::make_shared<TPlotFunction>()); }

std::vector<TPlotSample> SamplePlot(const std::string& expression, TSymbolTable& table, TSymbolValue& variable,
                                    long double min, long double max, int32_t count) {
  std::vector<TPlotSample> samples(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) {
    // A Count of 1 takes Min alone, which avoids division by zero. Min -10, Max 10 and Count 5
    // give -10, -5, 0, 5, 10.
    variable.Value = count == 1 ? min : min + i * (max - min) / (count - 1);
    try {
      samples[static_cast<size_t>(i)] = {true, EvaluateExpression(expression, &table)};
    } catch (...) {
      samples[static_cast<size_t>(i)] = {};  // errors only make the sample undefined
    }
  }
  return samples;
}

TPlotYRange PlotYRange(const std::vector<TPlotSample>& samples) {
  bool any = false;
  long double low = 0, high = 0;
  for (const TPlotSample& sample : samples) {
    if (!sample.defined || !std::isfinite(sample.value)) continue;
    low = any ? std::min(low, sample.value) : sample.value;
    high = any ? std::max(high, sample.value) : sample.value;
    any = true;
  }
  // Both 0 is excluded because log10 of a zero magnitude is undefined.
  if (!any || (low == 0 && high == 0)) return {};
  const long double magnitude = high == low ? std::fabs(high) : high - low;
  // Example: low 0.123 and high 4.567 give span 4.444, floor(log10) 0, step 0.01, and a range of
  // 0.12 to 4.57.
  const long double step = std::pow(10.0L, std::floor(std::log10(magnitude)) - 2);
  return {RoundDownTo(low, step), RoundUpTo(high, step)};
}

std::vector<std::vector<TPlotPoint>> PlotPolylines(const std::vector<TPlotSample>& samples, const TPlotYRange& range,
                                                   const TPlotArea& area) {
  std::vector<std::vector<TPlotPoint>> lines;
  const TPlotSample* previous = nullptr;
  for (size_t i = 0; i < samples.size(); ++i) {
    const TPlotSample& sample = samples[i];
    if (!sample.defined) {
      previous = nullptr;
      continue;
    }
    // A finite sample always joins a defined predecessor. Two equal infinities do not, so a run of
    // +inf is drawn as separate dots on the top edge.
    const bool joins = previous != nullptr && (std::isfinite(sample.value) || previous->value != sample.value);
    if (!joins) lines.emplace_back();
    lines.back().push_back({area.left + static_cast<int32_t>(i), PlotRow(sample.value, range, area)});
    previous = &sample;
  }
  return lines;
}

int32_t PlotRow(long double value, const TPlotYRange& range, const TPlotArea& area) {
  if (value == std::numeric_limits<long double>::infinity()) return area.top;
  if (value == -std::numeric_limits<long double>::infinity()) return area.bottom - 1;
  // Far outside values are held a little beyond the area, where painting clips them.
  const double h = RoundHalfEven(static_cast<double>((value - range.min) * PlotScale(range, area)));
  // Clamping before the cast keeps it within int32. Example: range 0 to 10 with top 0 and bottom
  // 101 gives scale 100/10 = 10, so value 2.5 lands on row 100 - 25 = 75.
  return area.bottom - 1 - static_cast<int32_t>(std::clamp(h, -1e6, 1e6));
}

long double PlotXAtColumn(int32_t column, long double min, long double max, const TPlotArea& area) {
  // Linear inverse of the sample spacing across Width columns; a width of 0 or 1 maps to Min.
  return area.width <= 1 ? min : min + (column - area.left) * (max - min) / (area.width - 1);
}

long double PlotYAtRow(int32_t row, const TPlotYRange& range, const TPlotArea& area) {
  // Inverse of PlotRow, without its rounding.
  return range.min + (area.bottom - 1 - row) / PlotScale(range, area);
}

std::string PlotLabel(long double value) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 5);
  // The 64-byte buffer holds any double in general format with 5 significant digits.
  return std::string(text, result.ptr);
}

}  // namespace pixtrel
