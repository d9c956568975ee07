#pragma once
// Reading a block that a file format requires: a stream that holds fewer bytes raises the one
// message every reader gives for a file that ends early, whatever the stream class would say.
#include <cstdint>

namespace pixtrel {

class TBaseStream;
class TSeekableStream;

// Reads count bytes, or raises EInOutError "Read less than expected" without reading any.
void ReadExact(TSeekableStream& stream, void* buffer, int64_t count);
// Reads count bytes from a stream that cannot tell beforehand what it holds, or raises
// EInOutError "Read less than expected" (what did arrive is consumed).
void ReadExact(TBaseStream& stream, void* buffer, int64_t count);

}  // namespace pixtrel
