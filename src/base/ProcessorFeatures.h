#pragma once
// What the processor can run beyond the build's baseline, asked once, for loops that pick a
// vector path at run time.

namespace pixtrel {

// Whether the processor runs AVX2.
inline bool ProcessorHasAvx2() {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
}

}  // namespace pixtrel
