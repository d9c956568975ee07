#pragma once
// TDeflateStream: raw deflate (RFC 1951) as a filter stream. Bytes written come out compressed
// on Next; bytes read are decompressed from Next. The zlib wrapper, where a format needs it, is
// the caller's (see Adler32.h).
//
// A compressor writes its final block in Finish(); destroying it unfinished loses the output's
// end. Over a seekable Next a decompressor reads ahead and returns the unused input to Next when
// the compressed data ends, in Finish(), or at the latest when it is destroyed. Over a buffered
// Next (a read buffer of 64 bytes or more) it decodes in that buffer and consumes the bytes it
// used at the same points; over any other Next it never reads a byte it does not need.
#include <cstdint>
#include <memory>

#include "streams/BitStream.h"
#include "streams/DeflateDecoder.h"
#include "streams/DeflateEncoder.h"

namespace pixtrel {

class TDeflateStream : public THuffmanBitStream {
public:
  static constexpr int kModeDecide = -1;  // compress when Next can write, else decompress
  static constexpr int kModeDecompress = 0;
  static constexpr int kModeCompress = 1;

  static constexpr int kMethodDynamic = TDeflateEncoder::kMethodDynamic;
  static constexpr int kMethodFixed = TDeflateEncoder::kMethodFixed;
  static constexpr int kMethodStored = TDeflateEncoder::kMethodStored;
  // Dynamic blocks, but a block that a sample shows deflate would shrink by less than a
  // sixteenth is stored (incompressible data such as the mantissas of doubles).
  static constexpr int kMethodDynamicOrStored = TDeflateEncoder::kMethodDynamicOrStored;

  explicit TDeflateStream(TBaseStream& next, int mode = kModeDecide);
  ~TDeflateStream() override;

  static constexpr int kEffortGreedy = TDeflateEncoder::kEffortGreedy;
  static constexpr int kEffortLazy = TDeflateEncoder::kEffortLazy;

  // Chooses the block type of the blocks that follow; an open block of another type is closed.
  void SetMethod(int method);
  // Compressor: how hard the matches that follow are searched (see TDeflateEncoder); greedy
  // after creation. Decompressor: nothing.
  void SetEffort(int effort);
  // Takes all Count bytes. Raises "Stream not open for write" on a decompressor, on a stream
  // that has been read from, and after Finish().
  int32_t Write(const void* buffer, int32_t count) override;
  // Delivers decompressed bytes. Past the final block: "Read less than expected" with
  // ExactTransfer, else a short count.
  int32_t Read(void* buffer, int32_t count) override;
  // Compressor: compresses everything pending and closes the open block (not the final one);
  // the partial last byte stays until Finish(). Decompressor: nothing.
  void Flush() override;
  // Compressor: writes the final block and pads the last byte. Decompressor: returns read-ahead
  // input to a seekable Next.
  void Finish() override;
  // Decompressor: bytes that can still come out (0 once the final block is delivered).
  int32_t Available() override;
  const char* ClassName() const noexcept override { return "TDeflateStream"; }

private:
  std::unique_ptr<TDeflateEncoder> encoder_;
  std::unique_ptr<TDeflateDecoder> decoder_;
};

}  // namespace pixtrel
