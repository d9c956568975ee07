// Feeds arbitrary bytes to the BMP reader.
#include "LoaderFuzz.h"
#include "formats/bmp/BMPLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LowerLoadLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::BMPLoader(), "BMP", data, size);
  return 0;
}
