// Loads arbitrary bytes as PNG and MNG, with and without the extras and with and without keeping
// the rows read before an error, then saves what loaded.
#include <cstddef>
#include <cstdint>

#include "base/Exceptions.h"
#include "formats/SaveAfterLoad.h"
#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

// Images of up to 4 megapixels: enough for every path of the reader, and every input is refused
// or read within a few tens of megabytes, so the fuzzer's memory limit never trips on a header.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::SetLoadLimits({int64_t{1} << 22, pixtrel::kDefaultLoadLimits.MaxPixelsPerInputByte});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  pixtrel::TPNGLoader loader;
  pixtrel::TLoadOptions options;
  options.Put(pixtrel::TPNGLoadOptions{.KeepExtras = (data[0] & 1) != 0, .KeepPartialImage = (data[0] & 4) != 0});
  pixtrel::TLinearBitmap bitmap;
  pixtrel::TSaveOptions saveOptions;
  try {
    pixtrel::TMemBlockStream stream(static_cast<const void*>(data), static_cast<int32_t>(size));
    pixtrel::TLoadFindings found = loader.LoadFromStream(stream, (data[0] & 2) ? "MNG" : "PNG", bitmap, options);
    // What was found goes into the save, as a batch conversion passes it on.
    saveOptions = pixtrel::SaveOptionsAfterLoad(found, bitmap);
  } catch (const pixtrel::Exception&) {
    if (!bitmap.HasImage()) return 0;  // else the rows read so far, saved like a whole image
  }
  pixtrel::TMemStream out;
  try {
    loader.SaveToStream(out, "PNG", bitmap, saveOptions);
  } catch (const pixtrel::Exception&) {
    // an alpha channel with a 16-bit grey image cannot be written
  }
  return 0;
}
