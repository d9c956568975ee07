#pragma once
// The end of one libvips benchmark iteration: libvips is lazy, so the result is only computed
// when written to memory; then both images are released.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstddef>

namespace pixtrel::bench {

inline void ComputeAndRelease(VipsImage* out, VipsImage* in) {
  size_t size = 0;
  void* pixels = vips_image_write_to_memory(out, &size);
  benchmark::DoNotOptimize(pixels);
  g_free(pixels);
  g_object_unref(out);
  g_object_unref(in);
}

}  // namespace pixtrel::bench
