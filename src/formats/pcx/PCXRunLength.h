#pragma once
// The run-length code of PCX pixel data. A byte of 192..255 is a count (its low six bits, 0
// counting as 1) followed by the byte to repeat; any other byte stands for itself.
#include <cstdint>
#include <functional>
#include <vector>

namespace pixtrel::pcx {

class TPCXByteSource;

// Appends the code of one plane row: Count samples taken Stride bytes apart from Samples.
// Runs stop at 63 bytes and at the end of the row; a single byte of 192 or more is written as
// the count 193 and the byte.
void EncodePlaneRow(const uint8_t* samples, int32_t count, int32_t stride, std::vector<uint8_t>& out);

// Decodes into a packed image buffer of Size bytes whose rows hold Planes samples per pixel:
// with one plane, indexes; with three, blue, green, red bytes filled from a red, a green and a
// blue plane row of PlaneWidth samples each. Runs may cross plane and row ends. Decoding stops
// when the buffer is full; a run that reaches past its end raises ELinearBitmap "Error in
// bitmap data", data that ends early EInOutError "Read less than expected". With three planes,
// RowDone receives the buffer offset of the next row after each complete row.
void DecodePlanes(TPCXByteSource& source, uint8_t* buffer, int64_t size, int planes, int32_t planeWidth,
                  const std::function<void(int64_t)>& rowDone);

}  // namespace pixtrel::pcx
