#pragma once
// Correlation with a kernel defined by an expression in r (row offset from the centre), c (column
// offset) and d = sqrt(r^2 + c^2), and the two blurs built on it.
#include <cstdint>
#include <string>

namespace pixtrel {

class TLinearBitmap;

// A Rows x Cols kernel from Expression (normalised by |sum| when Normalize and the sum is not
// 0), coefficients round(value x 65 536), correlated with scale 2^-16 and the origin at
// (Cols div 2, Rows div 2) over all channels. A value whose coefficient is not a finite 32-bit
// integer raises EInvalidOp before anything is filtered; expression errors pass on.
void FilterWithKernelExpression(TLinearBitmap& bitmap, int32_t rows, int32_t cols, TLinearBitmap* dest, bool normalize,
                                const std::string& expression);

// A disc of diameter P with a one-pixel soft edge ("interp(P/2-d)"), s = ceil(P) made odd: 1 x s
// for kRowsOnly, s x 1 for kColumnsOnly, s x s for both. P <= 1 copies the image.
void CircularBlur(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, double p);

// exp(-(d/P)^2) over s = ceil(2.5 P) made odd taps, a row pass and then a column pass for both
// directions. P <= 0.5 copies the image.
void GaussBlur(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, double p);

// The expressions the blurs use, P written with one decimal whatever the locale.
std::string CircularBlurExpression(double p);
std::string GaussBlurExpression(double p);

}  // namespace pixtrel
