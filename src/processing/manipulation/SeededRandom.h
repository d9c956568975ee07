#pragma once
// The program's linear congruential generator with a private seed (seed := seed * 134775813 + 1
// mod 2^32); a uniform integer in 0 ... range - 1 is the high half of seed * range, taken after
// the update. Restarting from a fixed seed gives the same sequence every time.
#include <cstdint>

namespace pixtrel {

class TSeededRandom {
public:
  explicit TSeededRandom(uint32_t seed) : seed_(seed) {}
  int32_t Below(uint32_t range) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(seed_) * range) >> 32);
  }

private:
  uint32_t seed_;
};

}  // namespace pixtrel
