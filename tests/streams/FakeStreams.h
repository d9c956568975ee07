#pragma once
// Small stand-ins for streams that misbehave in ways real files rarely do.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "streams/Streams.h"

namespace pixtrel::testing {

// Accepts at most Room bytes in total and reports every shorter write by its count.
class TLimitedSink : public TBaseStream {
public:
  explicit TLimitedSink(int32_t room) : room_(room) { SetCanWrite(true); }
  int32_t Write(const void* buffer, int32_t count) override {
    const int32_t taken = std::min(count, room_ - static_cast<int32_t>(bytes.size()));
    const auto* b = static_cast<const uint8_t*>(buffer);
    bytes.insert(bytes.end(), b, b + taken);
    return taken;
  }
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Available() override { return 0; }
  const char* ClassName() const noexcept override { return "TLimitedSink"; }

  std::vector<uint8_t> bytes;

private:
  int32_t room_;
};

// Claims to have data but delivers none: a copy loop that trusts EndOfStream never ends.
class TStuckSource : public TBaseStream {
public:
  TStuckSource() { SetCanRead(true); }
  int32_t Write(const void*, int32_t) override { return 0; }
  int32_t Read(void*, int32_t) override {
    ++reads;
    return 0;
  }
  int32_t Available() override { return 100; }
  int reads = 0;
};

}  // namespace pixtrel::testing
