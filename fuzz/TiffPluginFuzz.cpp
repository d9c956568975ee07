// Feeds arbitrary bytes to the TIFF plug-in through the plug-in host.
#include "PluginFormatFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::fuzz::LoadBuiltPlugins();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixtrel::fuzz::LoadOnce(pixtrel::ImageDLLLoader(), "TIF", data, size);
  return 0;
}
