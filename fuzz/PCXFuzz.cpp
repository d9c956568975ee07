// Feeds arbitrary bytes to the PCX reader.
#include "LoaderFuzz.h"
#include "formats/pcx/PCXLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LowerLoadLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::PCXLoader(), "PCX", data, size);
  return 0;
}
