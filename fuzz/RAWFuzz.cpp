// Feeds arbitrary bytes to the raw pixel reader: once with the setup proposed for the data's
// size (what a load without a shell does), once with a setup taken from the first 13 bytes, so
// that sizes, headers and plane orders the dialog would let a user type are tried too.
#include <cstring>

#include "LoaderFuzz.h"
#include "formats/raw/RAWLoader.h"

namespace {

int32_t Int32At(const uint8_t* data) {
  int32_t value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LowerLoadLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::RawLoader(), "DAT", data, size);
  if (size < 13 || size > (1 << 20)) return 0;
  pixtrel::TRawSetup setup;
  setup.Width = Int32At(data);
  setup.Height = Int32At(data + 4);
  setup.HeaderSize = Int32At(data + 8);
  setup.Format = data[12] & 1 ? pixtrel::TPixelFormat::Bgr24 : pixtrel::TPixelFormat::Indexed8;
  setup.Interleaved = (data[12] & 2) != 0;
  pixtrel::TMemBlockStream stream(static_cast<const void*>(data), static_cast<int32_t>(size));
  pixtrel::TLinearBitmap bitmap;
  try {
    pixtrel::LoadRawPixels(stream, setup, bitmap);
    volatile uint8_t last = bitmap.Pixels()[bitmap.Size() - 1];
    (void)last;
  } catch (const pixtrel::Exception&) {
  }
  return 0;
}
