// Fuzz target: JPEG loading at full and preview scale, and reading its metadata. Every
// malformed input must end in one of the program's exceptions, never in a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/jpeg/JPEGDecompressor.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/jpeg/JPEGMetadata.h"
#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "streams/MemStream.h"

namespace {

// Larger images are legal but only cost the fuzzer memory and time.
constexpr int64_t kMaxFuzzPixels = 4 * 1024 * 1024;

bool HeaderIsSmall(const uint8_t* data, size_t size) {
  try {
    pixtrel::TJPEGDecompressor header(data, size);
    return int64_t{header.FullWidth()} * header.FullHeight() <= kMaxFuzzPixels;
  } catch (const pixtrel::Exception&) {
    return false;
  }
}

void Load(const uint8_t* data, size_t size, int32_t max_size) {
  pixtrel::TJPEGLoader loader;
  loader.MaxWidth = loader.MaxHeight = max_size;
  pixtrel::TMemStream stream;
  stream.Write(data, static_cast<int32_t>(size));
  stream.Seek(0);
  pixtrel::TLinearBitmap bitmap;
  try {
    loader.LoadFromStream(stream, "JPG", bitmap);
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1024 * 1024) return 0;
  ReadMetadata(data, size);
  if (!HeaderIsSmall(data, size)) return 0;
  Load(data, size, INT32_MAX);
  Load(data, size, 8);  // the 1/8 preview with the fast transform
  return 0;
}
