#pragma once
// A filter that keeps the CRC-32 (CRC32.h) of every byte written through it or read through it.
#include <cstdint>

#include "streams/CRC32.h"
#include "streams/Streams.h"

namespace pixtrel {

class TCRC32Stream : public TFilterStream {
public:
  // CanRead and CanWrite follow Next; the register starts at 0xFFFFFFFF.
  explicit TCRC32Stream(TBaseStream& next);

  // Adds the bytes to the CRC, then writes them to Next.
  int32_t Write(const void* buffer, int32_t count) override;
  // Reads from Next and adds the bytes actually read.
  int32_t Read(void* buffer, int32_t count) override;
  // Holds nothing: does nothing and is not passed on.
  void Flush() override {}

  void ResetCRC() { register_ = kCRC32Preset; }
  // The checksum of the bytes since the last reset.
  uint32_t CRC() const { return ~register_; }
  const char* ClassName() const noexcept override { return "TCRC32Stream"; }

private:
  uint32_t register_ = kCRC32Preset;
};

}  // namespace pixtrel
