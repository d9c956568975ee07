#pragma once
// Everything a memory stream holds, for comparing what a writer wrote.
#include <cstdint>
#include <vector>

#include "streams/MemStream.h"

namespace pixtrel::testing {

// The whole content of Stream (its position ends at the end).
inline std::vector<uint8_t> StreamBytes(TMemStream& stream) {
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  stream.Seek(0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

}  // namespace pixtrel::testing
