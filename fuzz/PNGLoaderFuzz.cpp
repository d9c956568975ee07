// Loads arbitrary bytes as PNG and MNG, with and without the extras, then saves what loaded.
// Headers that announce huge images are passed over: the image model would allocate them
// legitimately, which is not what this target looks for.
#include <cstddef>
#include <cstdint>

#include "formats/png/PNGChunk.h"
#include "formats/png/PNGLoader.h"
#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

namespace {

bool AnnouncesHugeImage(const uint8_t* data, size_t size) {
  for (size_t i = 8; i + 16 <= size; ++i)
    if (data[i] == 'I' && data[i + 1] == 'H' && data[i + 2] == 'D' && data[i + 3] == 'R') {
      const uint64_t width = pixtrel::png::ReadBE32(data + i + 4), height = pixtrel::png::ReadBE32(data + i + 8);
      if (width * height > (uint64_t{16} << 20)) return true;
    }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20) || AnnouncesHugeImage(data, size)) return 0;
  pixtrel::TPNGLoader loader;
  loader.KeepExtras = (data[0] & 1) != 0;
  pixtrel::TLinearBitmap bitmap;
  try {
    pixtrel::TMemBlockStream stream(static_cast<const void*>(data), static_cast<int32_t>(size));
    loader.LoadFromStream(stream, (data[0] & 2) ? "MNG" : "PNG", bitmap);
  } catch (const pixtrel::Exception&) {
    return 0;
  }
  pixtrel::TMemStream out;
  try {
    loader.SaveToStream(out, "PNG", bitmap);
  } catch (const pixtrel::Exception&) {
    // an alpha channel with a 16-bit grey image cannot be written
  }
  return 0;
}
