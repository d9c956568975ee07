/*
 * A shared linear congruential generator whose single atomic seed is advanced by each
 * ProgramRandom call and can be read or replaced.
 */
#include "expr/ProgramRandom.h"

#include <atomic>

namespace pixtrel {
namespace {

std::atomic<uint32_t> Seed{0};

constexpr uint32_t NextSeed(uint32_t seed) { return seed * 134775813u + 1u; }

}  // namespace

long double ProgramRandom() {
  uint32_t seed = Seed.load(std::memory_order_relaxed);
  // On a lost race the exchange reloads seed, so each caller advances from its own value.
  while (!Seed.compare_exchange_weak(seed, NextSeed(seed), std::memory_order_relaxed)) {
  }
  return static_cast<long double>(NextSeed(seed)) / 4294967296.0L;
}

uint32_t ProgramRandomSeed() { return Seed.load(); }
void SetProgramRandomSeed(uint32_t seed) { Seed.store(seed); }

}  // namespace pixtrel
