#pragma once
// A quick estimate of what deflate would make of some bytes, for choosing stored blocks where
// compressing buys almost nothing (the mantissas of doubles, data already compressed). It costs
// a few nanoseconds a byte where compressing costs tens.
#include <cstddef>
#include <cstdint>

namespace pixtrel {

// Whether deflate is expected to shrink Bytes by at least a sixteenth. The estimate takes the
// matches a single-candidate search finds (four bytes or more) and prices the remaining bytes
// by their entropy, which a Huffman code approaches from above.
bool DeflateLikelyPays(const uint8_t* bytes, size_t count);

}  // namespace pixtrel
