#pragma once
// Colour models as 4 x 4 matrices: row k (k = 0, 1, 2) gives output plane k from red, green and
// blue as m[k][0] red + m[k][1] green + m[k][2] blue + m[k][3]; the last row is (0, 0, 0, 1).
// Byte results are rounded (halves to even) and clamped to 0..255; float results are not.
#include <array>
#include <cstdint>

namespace pixtrel {

using TColorMatrix = std::array<std::array<double, 4>, 4>;

// Three bytes of one pixel in the order of a model's planes (red, green, blue for RGB).
using TColorTriple = std::array<uint8_t, 3>;

// A non-linear model on one pixel: three bytes in, three bytes out (RGBToHSI, LabToRGB ...).
using TPixelFunction = TColorTriple (*)(uint8_t, uint8_t, uint8_t);

extern const TColorMatrix RGBMatrix;
extern const TColorMatrix CMYMatrix;              // its own inverse
extern const TColorMatrix YCbCrFullMatrix;        // full-range YCbCr
extern const TColorMatrix YCbCrCompressedMatrix;  // studio range 16..235 / 16..240
extern const TColorMatrix YIQMatrix;

// Computed once on first use, read-only afterwards (safe from any thread).
const TColorMatrix& InverseYCbCrFullMatrix();
const TColorMatrix& InverseYIQMatrix();

// The inverse of a colour matrix (the principal-component and compressed YCbCr matrices are
// inverted where they are used). Raises ESingluarMatrix for a singular matrix.
TColorMatrix InvertColorMatrix(const TColorMatrix& matrix);

// One pixel through a matrix: to bytes (rounded, clamped), to singles or to doubles (unrounded).
// The byte form also takes planes back to red, green and blue through an inverse.
inline std::array<double, 3> TransformToDoubles(const TColorMatrix& m, double c0, double c1, double c2) {
  return {m[0][0] * c0 + m[0][1] * c1 + m[0][2] * c2 + m[0][3], m[1][0] * c0 + m[1][1] * c1 + m[1][2] * c2 + m[1][3],
          m[2][0] * c0 + m[2][1] * c1 + m[2][2] * c2 + m[2][3]};
}
std::array<float, 3> TransformToSingles(const TColorMatrix& m, double c0, double c1, double c2);
TColorTriple TransformToBytes(const TColorMatrix& m, double c0, double c1, double c2);

// The plain grey of a 24-bit pixel in the colour filters: (2 red + 3 green + blue) / 6.
inline double PlainGray(double red, double green, double blue) { return (2 * red + 3 * green + blue) / 6; }

}  // namespace pixtrel
