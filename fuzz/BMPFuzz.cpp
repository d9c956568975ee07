// Feeds arbitrary bytes to the BMP reader. Every input must end in an image or an exception,
// never in a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>

#include "base/Exceptions.h"
#include "formats/bmp/BMPLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "streams/MemBlockStream.h"

// Images of up to 4 megapixels: enough for every path of the reader, and every input is refused
// or read within a few tens of megabytes, so the fuzzer's memory limit never trips on a header.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::SetLoadLimits({int64_t{1} << 22, pixtrel::kDefaultLoadLimits.MaxPixelsPerInputByte});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  pixtrel::TMemBlockStream stream(static_cast<const void*>(data), static_cast<int32_t>(size));
  pixtrel::TLinearBitmap bitmap;
  try {
    pixtrel::BMPLoader().LoadFromStream(stream, "BMP", bitmap);
    // Touch every byte, so that a row left outside the buffer shows up under the sanitizers.
    uint8_t sum = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      const uint8_t* row = bitmap.Row(y);
      for (int32_t i = 0; i < bitmap.Width() * bitmap.PixelSize(); ++i) sum ^= row[i];
    }
    volatile uint8_t sink = sum;
    (void)sink;
  } catch (const pixtrel::Exception&) {
  }
  return 0;
}
