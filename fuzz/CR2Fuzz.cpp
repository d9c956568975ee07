// Feeds arbitrary bytes to the CR2 reader (the TIFF directory chain and the JPEG it leads to).
#include "LoaderFuzz.h"
#include "formats/cr2/CR2Loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LowerLoadLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::CR2Loader(), "CR2", data, size);
  return 0;
}
