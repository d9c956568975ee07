#include "streams/ReadExact.h"

#include <cstdint>

#include "base/Exceptions.h"
#include "streams/Streams.h"

namespace pixtrel {

void ReadExact(TSeekableStream& stream, void* buffer, int64_t count) {
  if (count < 0 || count > stream.Available()) RaiseReadLessThanExpected();
  stream.Read(buffer, static_cast<int32_t>(count));
}

void ReadExact(TBaseStream& stream, void* buffer, int64_t count) {
  if (count < 0 || count > INT32_MAX) RaiseReadLessThanExpected();
  // A short count is answered here, not with the stream's own message.
  const TExactTransferOff counted(stream);
  if (stream.Read(buffer, static_cast<int32_t>(count)) != count) RaiseReadLessThanExpected();
}

}  // namespace pixtrel
