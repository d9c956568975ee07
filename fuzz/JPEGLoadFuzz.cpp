// Fuzz target: JPEG loading at full and preview scale, and reading its metadata. Every
// malformed input must end in one of the program's exceptions, never in a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Exceptions.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/jpeg/JPEGMetadata.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"
#include "streams/MemStream.h"

namespace {

void Load(const uint8_t* data, size_t size, int32_t maxSize) {
  pixtrel::TJPEGLoader loader;
  pixtrel::TLoadOptions options;
  options.Put(pixtrel::TJPEGLoadOptions{maxSize, maxSize});
  pixtrel::TMemStream stream;
  stream.Write(data, static_cast<int32_t>(size));
  stream.Seek(0);
  pixtrel::TLinearBitmap bitmap;
  try {
    loader.LoadFromStream(stream, "JPG", bitmap, options);
  } catch (const pixtrel::Exception&) {
  }
}

void ReadMetadata(const uint8_t* data, size_t size) {
  pixtrel::TJPEGMetadata metadata;
  if (!metadata.ReadFromMemory(std::span<const uint8_t>(data, size))) return;
  metadata.SummaryText();
  pixtrel::TGPSPosition position;
  metadata.GPSPosition(position);
  try {
    metadata.MakeJPEGSegments();
  } catch (const pixtrel::Exception&) {
  }
}

}  // namespace

// Images of up to 4 megapixels: enough for every path of the reader, and every input is refused
// or read within a few tens of megabytes, so the fuzzer's memory limit never trips on a header.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pixtrel::SetLoadLimits({int64_t{1} << 22, pixtrel::kDefaultLoadLimits.MaxPixelsPerInputByte});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1024 * 1024) return 0;
  ReadMetadata(data, size);
  Load(data, size, INT32_MAX);
  Load(data, size, 8);  // the 1/8 preview with the fast transform
  return 0;
}
