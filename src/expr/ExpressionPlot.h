#pragma once
// "plot(expression, x)": the graph of an expression in one variable, in a window the shell
// supplies. The function never yields a value: once the window closes it fails with "Plot", so
// the evaluator window's result line reads "Plot". What the window draws is computed here, free
// of any window system: the samples, the rounded y range and the polylines in pixels.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "expr/Symbols.h"

namespace pixtrel {

// What the plot window works on while it is open: the expression, its variable (bound in the
// table for the window's life) and the range, which the window reads and writes back.
struct TPlotRequest {
  std::string expression;
  TSymbolTable& table;
  TSymbolValue& variable;
  long double& min;
  long double& max;
};
using TPlotWindow = std::function<void(TPlotRequest& request)>;

// The shell's plot window, shown modally; without one (pixtrel-cli, worker threads) "plot" opens
// nothing and fails with "Plot" all the same.
void SetPlotWindow(TPlotWindow window);

class TPlotFunction : public TSymbolicFunction {
public:
  const char* ClassName() const override { return "TPlotFunction"; }
  std::shared_ptr<TSymbolicFunction> Create() const override { return std::make_shared<TPlotFunction>(); }
  long double Evaluate(std::string_view text, size_t& pos, TSymbolTable& table) override;
  std::string GetParameters() const override { return "expression,x"; }
  std::string GetDescription() const override { return "Plot graph of expression in x"; }

  bool InUse = false;
  // The range the user last set, offered the next time (per table).
  long double Min = -10;
  long double Max = 10;
};

void AddPlotFunction(TSymbolTable& table);

// --- What the window draws --------------------------------------------------------------------

struct TPlotSample {
  bool defined = false;  // false where the evaluation raised an error
  long double value = 0;
};

// Count samples x_i = Min + i (Max - Min) / (Count - 1), each the expression with Variable set to
// x_i. An error of any kind makes the sample undefined.
std::vector<TPlotSample> SamplePlot(const std::string& expression, TSymbolTable& table, TSymbolValue& variable,
                                    long double min, long double max, int32_t count);

// The smallest and largest defined finite sample rounded outwards to a step two decades below
// their span; -1 ... 1 when there is none or both are 0.
struct TPlotYRange {
  long double min = -1;
  long double max = 1;
};
TPlotYRange PlotYRange(const std::vector<TPlotSample>& samples);

// The plot area in pixels: Left and Top inclusive, Bottom exclusive.
struct TPlotArea {
  int32_t left = 0, top = 0, width = 0, bottom = 0;
  int32_t Height() const { return bottom - top; }
};

// The row of a value: Bottom - 1 - round((v - ymin) s) with s = (Height - 1) / (ymax - ymin)
// (1 when ymax = ymin); +inf on the top edge, -inf on the bottom edge.
int32_t PlotRow(long double value, const TPlotYRange& range, const TPlotArea& area);
// What a pixel of the area stands for, for the hint under the mouse: the x of a column and the
// y of a row.
long double PlotXAtColumn(int32_t column, long double min, long double max, const TPlotArea& area);
long double PlotYAtRow(int32_t row, const TPlotYRange& range, const TPlotArea& area);

struct TPlotPoint {
  int32_t x = 0, y = 0;
};
// The curve as polylines: sample i at column Left + i and its PlotRow. An undefined
// sample breaks the line (a polyline of one point is a dot); an infinite sample joins its
// predecessor only when that is defined and differs from it.
std::vector<std::vector<TPlotPoint>> PlotPolylines(const std::vector<TPlotSample>& samples, const TPlotYRange& range,
                                                   const TPlotArea& area);

// A label value: general format with 5 significant digits ("0.5", "1e+20").
std::string PlotLabel(long double value);

}  // namespace pixtrel
