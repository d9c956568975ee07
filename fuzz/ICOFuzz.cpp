// Feeds arbitrary bytes to the icon and cursor reader.
#include "LoaderFuzz.h"
#include "formats/ico/ICOLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LowerLoadLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::ICOLoader(), "ICO", data, size);
  return 0;
}
