#pragma once
// The user filter's files: the binary ".fir" form (212 bytes, little-endian) and a text matrix.
//   bytes 0 ... 195   the 49 coefficients (32-bit signed, in TFilterSpec's element order)
//   bytes 196 ... 199 the divisor rounded to a 32-bit signed integer
//   bytes 200 ... 203 the offset (32-bit signed)
//   bytes 204 ... 211 the divisor as a double (missing in files of older writers)
#include <string>

#include "processing/filters/FilterSpec.h"

namespace pixtrel {

class TBaseStream;

constexpr int32_t kFilterFileSize = 212;
constexpr int32_t kFilterFileMinimumSize = 204;

// Writes the 212 bytes. A divisor outside the 32-bit range raises EInvalidOp.
void WriteFilterFile(TBaseStream& stream, const TFilterSpec& spec);
// Reads at most 212 bytes. Fewer than 204 raise EInOutError "Read less than expected"; with fewer
// than 8 bytes after the offset the divisor is the integer field.
TFilterSpec ReadFilterFile(TBaseStream& stream);

// Seven lines, line dy + 3 holding coefficient / divisor for dx = -3 ... 3, each value in fixed
// notation with 13 decimals right-aligned in 8 characters and followed by a space.
void WriteFilterText(TBaseStream& stream, const TFilterSpec& spec);
// A text matrix of at most 7 x 7 (else Exception "Filter matrix too big"), placed centred: matrix
// column j at dx = j - width div 2, row i at dy = i - height div 2; each coefficient is
// round(value x 10 000), divisor 10 000, offset 0. A value whose coefficient is not a finite
// 32-bit integer raises EInvalidOp. Errors of the matrix reader pass on.
TFilterSpec ReadFilterText(TBaseStream& stream);

// By extension: "FIR" (any case) is binary, anything else text.
TFilterSpec LoadFilterSpec(const std::string& fileName);
// By extension: "TXT" is text, anything else binary. A failed save leaves an existing file as it was.
void SaveFilterSpec(const std::string& fileName, const TFilterSpec& spec);

}  // namespace pixtrel
