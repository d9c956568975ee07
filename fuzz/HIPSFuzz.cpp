// Feeds arbitrary bytes to the HIPS reader.
#include "LoaderFuzz.h"
#include "formats/hips/HIPSLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LowerLoadLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::HIPSLoader(), "HIPS", data, size);
  return 0;
}
