// Feeds arbitrary bytes to the GIF reader.
#include "LoaderFuzz.h"
#include "formats/gif/GIFLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LowerLoadLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::GIFLoader(), "GIF", data, size);
  return 0;
}
