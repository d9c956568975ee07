#pragma once
// The program-wide uniform generator: seed := seed * 134775813 + 1 (mod 2^32), value = seed / 2^32.
// It starts from seed 0 and is never seeded from the clock, so sequences are reproducible.
// Safe to call from several threads (each call takes the next seed atomically).
#include <cstdint>

namespace pixtrel {

// Next value in [0, 1).
long double ProgramRandom();

uint32_t ProgramRandomSeed();
void SetProgramRandomSeed(uint32_t seed);

}  // namespace pixtrel
