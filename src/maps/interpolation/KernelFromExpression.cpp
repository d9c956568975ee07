/*
 * Fills a kernel by evaluating an expression once for each element, with r, c and d bound to the
 * element's row offset, column offset and distance from the centre. It also registers an interp
 * function that clamps its argument to [0, 1]. On the main thread the global symbol table is used,
 * on any other thread a private one. Normalising divides by the absolute sum.
 */
#include "maps/interpolation/KernelFromExpression.h"

#include <cmath>
#include <memory>

#include "base/MainThread.h"
#include "expr/ExpressionEval.h"

namespace pixtrel {

long double TInterpolateFunction::Evaluate(TSymbolTable&, long double x) {
  // A NaN argument passes both tests and is returned as it is.
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return x;
}

void RegisterInterp(TSymbolTable* table) {
  // A null table means the global one.
  TSymbolTable& target = table != nullptr ? *table : GlobalSymbolTable();
  target.SetSymbol("interp", std::make_shared<TInterpolateFunction>());
}

namespace {

// Binds r, c and d as values for the life of the object and removes them at its end. The
// removal is deliberate and total: whatever the names meant before is not restored.
class TKernelCoordinates {
public:
  explicit TKernelCoordinates(TSymbolTable& table) : table_(table) {
    row_ = std::make_shared<TSymbolValue>();
    column_ = std::make_shared<TSymbolValue>();
    distance_ = std::make_shared<TSymbolValue>();
    table.SetSymbol("r", row_);
    table.SetSymbol("c", column_);
    table.SetSymbol("d", distance_);
  }
  ~TKernelCoordinates() {
    // Only the names still present are removed.
    for (const char* name : {"r", "d", "c"})
      if (table_.FindSymbol(name) != nullptr) table_.RemoveSymbol(name);
  }
  TKernelCoordinates(const TKernelCoordinates&) = delete;
  TKernelCoordinates& operator=(const TKernelCoordinates&) = delete;

  void MoveTo(int32_t row, int32_t column) {
    row_->Value = row;
    column_->Value = column;
    // For example, row 3 and column 4 give a distance of 5.
    distance_->Value = std::sqrt(static_cast<long double>(column) * column + static_cast<long double>(row) * row);
  }

private:
  TSymbolTable& table_;
  std::shared_ptr<TSymbolValue> row_;
  std::shared_ptr<TSymbolValue> column_;
  std::shared_ptr<TSymbolValue> distance_;
};

void FillKernel(TMatrix& kernel, const std::string& text, TSymbolTable& table) {
  RegisterInterp(&table);
  TKernelCoordinates coordinates(table);
  // Five rows run from -2 to 2, and four rows run from -2 to 1.
  const int32_t firstRow = -(kernel.Rows() / 2);
  const int32_t firstColumn = -(kernel.Cols() / 2);
  double* element = kernel.Elements();
  // Elements are written in order with rows outer, matching the layout of Elements().
  for (int32_t r = firstRow; r < firstRow + kernel.Rows(); ++r) {
    for (int32_t c = firstColumn; c < firstColumn + kernel.Cols(); ++c) {
      coordinates.MoveTo(r, c);
      *element++ = static_cast<double>(EvaluateExpression(text, &table));
    }
  }
}

}  // namespace

void KernelFromExpression(TMatrix& kernel, const std::string& text, bool normalize) {
  if (IsMainThread()) {
    FillKernel(kernel, text, GlobalSymbolTable());
  } else {
    TSymbolTable privateTable;
    FillKernel(kernel, text, privateTable);
  }
  if (!normalize) return;
  const double sum = kernel.Sum();
  // The total becomes +1 or -1 and keeps the sign of the sum. A zero sum leaves the kernel as it
  // is.
  if (sum != 0) kernel.Scale(1 / std::abs(sum));
}

}  // namespace pixtrel
