/*
 * Defines the colour-model matrices and the byte and single forms of pushing one pixel through
 * them. The inverses of the full-range YCbCr and YIQ matrices are computed on first request and
 * kept in function-local statics.
 */
#include "processing/color/ColorMatrix.h"

#include "base/Arithmetic.h"
#include "maps/LinearSolve.h"
#include "maps/Matrix.h"

namespace pixtrel {

const TColorMatrix RGBMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Each plane becomes 255 minus its colour: red (255, 0, 0) gives (0, 255, 255).
const TColorMatrix CMYMatrix = {{{-1, 0, 0, 255}, {0, -1, 0, 255}, {0, 0, -1, 255}, {0, 0, 0, 1}}};

// The chroma rows sum to about zero and are offset by 127.5, so any grey maps to the middle of the
// byte range.
const TColorMatrix YCbCrFullMatrix = {
    {{0.299, 0.587, 0.114, 0}, {-0.16875, -0.33126, 0.5, 127.5}, {0.5, -0.41869, -0.08131, 127.5}, {0, 0, 0, 1}}};

// The studio-range coefficients are the usual ones over 255, stored as the quotients.
const TColorMatrix YCbCrCompressedMatrix = {{{65.481 / 255, 128.553 / 255, 24.966 / 255, 16},
                                             {-37.797 / 255, -74.203 / 255, 112.0 / 255, 128},
                                             {112.0 / 255, -93.786 / 255, -18.214 / 255, 128},
                                             {0, 0, 0, 1}}};

const TColorMatrix YIQMatrix = {
    {{0.299, 0.587, 0.114, 0}, {0.596, -0.275, -0.321, 127.5}, {0.212, -0.523, 0.311, 127.5}, {0, 0, 0, 1}}};

// Copies the matrix into the one-based TMatrix, has SolveLinear invert it, and reads the result
// back from A; the vector and the solution are not read afterwards.
TColorMatrix InvertColorMatrix(const TColorMatrix& matrix) {
  TMatrix a(4, 4);
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) a.Set(r + 1, c + 1, matrix[r][c]);
  TVector unused(4);
  TMatrix solution;
  SolveLinear(a, unused, solution, /*invert=*/true);
  TColorMatrix inverse{};
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) inverse[r][c] = a.Get(r + 1, c + 1);
  return inverse;
}

const TColorMatrix& InverseYCbCrFullMatrix() {
  static const TColorMatrix inverse = InvertColorMatrix(YCbCrFullMatrix);
  return inverse;
}

const TColorMatrix& InverseYIQMatrix() {
  static const TColorMatrix inverse = InvertColorMatrix(YIQMatrix);
  return inverse;
}

std::array<float, 3> TransformToSingles(const TColorMatrix& m, double c0, double c1, double c2) {
  const auto d = TransformToDoubles(m, c0, c1, c2);
  return {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
}

// ClampByte rounds and clamps each value, so results outside 0 ... 255 saturate.
TColorTriple TransformToBytes(const TColorMatrix& m, double c0, double c1, double c2) {
  const auto d = TransformToDoubles(m, c0, c1, c2);
  return {ClampByte(d[0]), ClampByte(d[1]), ClampByte(d[2])};
}

}  // namespace pixtrel
