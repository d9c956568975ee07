#pragma once
// Filter kernels (point-spread functions) from a formula in the row offset r, the column offset
// c and the distance d = sqrt(r^2 + c^2) from the kernel's centre.
#include "expr/SymbolTable.h"
#include "maps/Matrix.h"

namespace pixtrel {

// "interp" of the kernel formulas: 0 for x <= 0, 1 for x >= 1, x between (a linear ramp, so
// interp(1.5 - d) is a disc of radius 1.5 with a soft edge).
class TInterpolateFunction : public TSymbolFunction {
public:
  const char* ClassName() const override { return "TInterpolateFunction"; }
  long double Evaluate(TSymbolTable& table, long double x) override;
};

// Defines "interp" in Table (null: the global table).
void RegisterInterp(TSymbolTable* table);

// Fills Kernel (its size set by the caller, R rows and C columns) row by row with Text evaluated
// at r = -R/2 ... -R/2 + R - 1 and c = -C/2 ... -C/2 + C - 1 (integer halves). On the main thread
// the global symbol table is used, so the user's own definitions are available; elsewhere a
// private table. "interp" is defined in the table and stays defined; "r", "c" and "d" are bound
// as values and removed afterwards, also after an error -- a user's own symbols of those names
// are gone afterwards. With Normalize and a non-zero sum every element is divided by |sum|
// (the sign of the sum stays). Expression errors pass on as EExpressionError.
void KernelFromExpression(TMatrix& kernel, const std::string& text, bool normalize);

}  // namespace pixtrel
