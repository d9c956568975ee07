/*
 * Connects giflib's byte callbacks to a TSeekableStream through the bridge that giflib keeps in
 * UserData. Each callback turns a stream exception into a zero-byte transfer and stores it in
 * caught_. After that, every later transfer returns 0 at once, and the caller raises the stored
 * exception with RethrowCaught once giflib has returned.
 */
#include "formats/gif/GIFStreamBridge.h"

#include <algorithm>
#include <utility>

#include "streams/Streams.h"

namespace pixtrel::gif {

namespace {

TGIFStreamBridge& BridgeOf(GifFileType* file) { return *static_cast<TGIFStreamBridge*>(file->UserData); }

}  // namespace

int TGIFStreamBridge::ReadCallback(GifFileType* file, GifByteType* buffer, int count) {
  return BridgeOf(file).Read(buffer, count);
}

int TGIFStreamBridge::WriteCallback(GifFileType* file, const GifByteType* buffer, int count) {
  return BridgeOf(file).Write(buffer, count);
}

void TGIFStreamBridge::RethrowCaught() {
  // std::exchange clears caught_, so a second call raises nothing.
  if (caught_) std::rethrow_exception(std::exchange(caught_, nullptr));
}

int TGIFStreamBridge::Read(GifByteType* buffer, int count) {
  if (caught_ || count <= 0) return 0;
  try {
    // A negative Available counts as empty. Example: giflib asks for 100 bytes with 40 left, gets
    // 40, and the read is marked short.
    const int32_t available = std::max<int32_t>(stream_.Available(), 0);
    const int32_t wanted = std::min<int32_t>(count, available);
    const int32_t read = wanted == 0 ? 0 : stream_.Read(buffer, wanted);
    if (read < count) readCameShort_ = true;
    return read;
  } catch (...) {
    caught_ = std::current_exception();
    return 0;
  }
}

int TGIFStreamBridge::Write(const GifByteType* buffer, int count) {
  if (caught_ || count <= 0) return 0;
  try {
    return stream_.Write(buffer, count);
  } catch (...) {
    caught_ = std::current_exception();
    return 0;
  }
}

}  // namespace pixtrel::gif
