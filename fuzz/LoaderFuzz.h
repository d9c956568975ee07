#pragma once
// The body shared by the fuzz targets of file readers: feed the bytes to one loader and touch
// every pixel of what it made. Every input must end in an image or an exception, never in a
// crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Exceptions.h"
#include "image/BitmapLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "streams/MemBlockStream.h"

namespace pixtrel::fuzz {

// Images of up to 4 megapixels: enough for every path of a reader, and every input is refused
// or read within a few tens of megabytes, so the fuzzer's memory limit never trips on a header.
inline void LowerLoadLimits() { SetLoadLimits({int64_t{1} << 22, kDefaultLoadLimits.MaxPixelsPerInputByte}); }

inline void LoadOnce(TBitmapLoader& loader, const std::string& ext, const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return;
  TMemBlockStream stream(static_cast<const void*>(data), static_cast<int32_t>(size));
  TLinearBitmap bitmap;
  try {
    loader.LoadFromStream(stream, ext, bitmap, {});
    // Touch every byte, so that a row left outside the buffer shows up under the sanitizers.
    uint8_t sum = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      const uint8_t* row = bitmap.Row(y);
      for (int32_t i = 0; i < bitmap.Width() * bitmap.PixelSize(); ++i) sum ^= row[i];
    }
    volatile uint8_t sink = sum;
    (void)sink;
  } catch (const Exception&) {
  }
}

}  // namespace pixtrel::fuzz
