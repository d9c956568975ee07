// Feeds arbitrary bytes to the metafile reader as a .wmf file (the reader decides the kind by content;
// the seeds of this target are WMF files).
#include "LoaderFuzz.h"
#include "formats/metafile/WMFLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LowerLoadLimits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::WMFLoader(), "WMF", data, size);
  return 0;
}
