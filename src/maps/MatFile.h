#pragma once
// Reading the subset of MATLAB Level 5 MAT-files that holds one small-named numeric matrix: the
// first 184 bytes are taken as one header (rows at offset 160, columns at 164, the data type of
// the real part at 176: 2 unsigned 8-bit or 9 double) and the values follow in column-major
// order. Nothing else of the header is checked. Imaginary parts are not read.
#include <cstdint>

namespace pixtrel {

class TBaseStream;
class TComplexMap;

// Most elements a MAT file may hold.
constexpr int64_t kMaxMatElements = 20971520;

// Map := the matrix (cleared first; imaginary parts zero). Rows or columns below 1 raise
// EUnsupportedFileFormat "Unsupported file format"; more than kMaxMatElements elements or another
// data type "Unsupported pixel format"; short data "Read less than expected".
void LoadMatFile(TBaseStream& stream, TComplexMap& map);

}  // namespace pixtrel
