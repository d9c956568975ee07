#include "streams/ReadExact.h"

#include "base/Exceptions.h"
#include "streams/Streams.h"

namespace pixtrel {

void ReadExact(TSeekableStream& stream, void* buffer, int64_t count) {
  if (count < 0 || count > stream.Available()) throw EInOutError("Read less than expected");
  stream.Read(buffer, static_cast<int32_t>(count));
}

}  // namespace pixtrel
