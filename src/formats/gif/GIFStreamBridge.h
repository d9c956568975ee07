#pragma once
// The bridge between giflib's byte callbacks and the program's streams. giflib is C: an
// exception must not travel through it, so the callbacks catch what the stream raises, tell
// giflib the transfer failed, and the bridge raises it again once giflib has returned.
#include <cstdint>
#include <exception>

#include <gif_lib.h>

namespace pixtrel {

class TSeekableStream;

namespace gif {

class TGIFStreamBridge {
public:
  explicit TGIFStreamBridge(TSeekableStream& stream) : stream_(stream) {}

  // giflib's InputFunc: reads at most what the stream still holds, so a short file ends in a
  // short read (giflib's read error), never in a stream exception inside the library.
  static int ReadCallback(GifFileType* file, GifByteType* buffer, int count);
  // giflib's OutputFunc.
  static int WriteCallback(GifFileType* file, const GifByteType* buffer, int count);

  // Raises the exception a callback caught, if any.
  void RethrowCaught();
  // True once a read has delivered less than giflib asked for: the file ended early, whatever
  // error giflib made of it.
  bool ReadCameShort() const noexcept { return readCameShort_; }

private:
  int Read(GifByteType* buffer, int count);
  int Write(const GifByteType* buffer, int count);

  TSeekableStream& stream_;
  std::exception_ptr caught_;
  bool readCameShort_ = false;
};

}  // namespace gif
}  // namespace pixtrel
