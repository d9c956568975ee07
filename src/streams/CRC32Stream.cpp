/*
 * Passes every byte through to Next unchanged and folds it into a running CRC-32 register, whether
 * it is read or written.
 */
#include "streams/CRC32Stream.h"

namespace pixtrel {

TCRC32Stream::TCRC32Stream(TBaseStream& next) : TFilterStream(next) {
  SetCanRead(next.CanRead());
  SetCanWrite(next.CanWrite());
}

int32_t TCRC32Stream::Write(const void* buffer, int32_t count) {
  if (count > 0) register_ = CRC32Update(register_, buffer, static_cast<size_t>(count));
  return Next().Write(buffer, count);
}

int32_t TCRC32Stream::Read(void* buffer, int32_t count) {
  const int32_t got = Next().Read(buffer, count);
  // Only the bytes Next actually delivered enter the CRC, so a short read adds nothing beyond
  // them.
  if (got > 0) register_ = CRC32Update(register_, buffer, static_cast<size_t>(got));
  return got;
}

}  // namespace pixtrel
