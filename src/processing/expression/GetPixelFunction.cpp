/*
 * Evaluates "P(xexpr, yexpr)". TGetPixelFunction::Evaluate cuts the two argument texts at the
 * comma and the closing parenthesis and evaluates each one in the same table through
 * EvaluateArgument, which maps error positions back into the whole text. It then passes the
 * coordinates to BilinearValueClamped, which blends the four neighbouring elements, each read
 * clamped to the map's edges.
 */
#include "processing/expression/GetPixelFunction.h"

#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionScanner.h"

namespace pixtrel {
namespace {

// An argument evaluated on its own: its errors are placed in the whole text.
double EvaluateArgument(std::string_view argument, size_t argumentStart, TSymbolTable& table) {
  try {
    return static_cast<double>(EvaluateExpression(argument, &table));
  } catch (const EExpressionError& e) {
    // A position of 0 is moved to the argument's first character. With the argument starting at
    // 10, an error at 3 is reported at 13 and an error at 0 at 11.
    const auto at = static_cast<int32_t>(argumentStart) + (e.Position() > 0 ? e.Position() : 1);
    throw EExpressionError(e.Message(), at);
  }
}

// Coordinates far outside the map (or not numbers) read the edge like any other outside position.
int32_t FloorToInt(double value) {
  // The negated test also sends NaN here, so a coordinate that is not a number reads the low edge.
  if (!(value > -1e9)) return -1000000000;
  if (value > 1e9) return 1000000000;
  return static_cast<int32_t>(std::floor(value));
}

}  // namespace

double BilinearValueClamped(const TFloatMap& map, double x, double y) {
  const int32_t column = FloorToInt(x);
  const int32_t row = FloorToInt(y);
  // The fraction is forced to 0 for NaN or infinite coordinates so that no NaN reaches the
  // weights. For example, x = 2.25 gives column 2 and fx 0.25.
  const double fx = std::isfinite(x) ? x - column : 0;
  const double fy = std::isfinite(y) ? y - row : 0;
  // Whole positions such as (3, 5) read one element and skip the blend.
  if (fx == 0 && fy == 0) return map.GetValueClamped(column, row);
  // At (2.25, 1.5) the weights are 0.375, 0.125, 0.375 and 0.125, and they sum to 1.
  return map.GetValueClamped(column, row) * (1 - fx) * (1 - fy) + map.GetValueClamped(column + 1, row) * fx * (1 - fy) +
         map.GetValueClamped(column, row + 1) * (1 - fx) * fy + map.GetValueClamped(column + 1, row + 1) * fx * fy;
}

long double TGetPixelFunction::Evaluate(std::string_view text, size_t& pos, TSymbolTable& table) {
  const size_t xStart = pos;
  const std::string_view xText = expr_scanner::ReadArgumentUpTo(text, pos, ',');
  ++pos;  // the comma
  const size_t yStart = pos;
  const std::string_view yText = expr_scanner::ReadArgumentUpTo(text, pos, ')');
  const double x = EvaluateArgument(xText, xStart, table);
  const double y = EvaluateArgument(yText, yStart, table);
  // Both arguments are evaluated before this test, so their errors are raised even when there is
  // no map to read.
  if (Map == nullptr || Map->Width() <= 0 || Map->Height() <= 0) return 0;
  return BilinearValueClamped(*Map, x, y);
}

}  // namespace pixtrel
