#pragma once
// TIDATStream: the data of consecutive IDAT chunks read as one stream. When a chunk is used up
// it reads the chunk's CRC and the next chunk's header and goes on if that chunk is IDAT too.
// Any other chunk ends the stream there; the reader takes up that chunk's header and the last
// IDAT chunk's CRC from it (only the last IDAT chunk's CRC is checked).
//
// It is seekable back over the bytes it delivered last, however the chunks cut them, so the
// decompressor over it can read ahead and hand back what it did not use once the compressed data
// ends (its trailer may lie in the next chunks).
#include <cstdint>
#include <vector>

#include "streams/CRC32Stream.h"
#include "streams/Streams.h"

namespace pixtrel::png {

// A chunk header read past the end of the image data, with the CRC of the chunk before it.
struct TFollowingChunk {
  uint32_t length = 0;
  uint32_t type = 0;
  uint32_t previous_crc_stored = 0;
  uint32_t previous_crc_computed = 0;
  bool end_of_file = false;  // nothing followed: no header was read
};

class TIDATStream : public TSeekableStream {
public:
  // How far back a seek may go: more than any decompressor reads ahead.
  static constexpr size_t kSeekBackLimit = size_t{1} << 16;

  // Starts in an IDAT chunk of `chunk_length` bytes whose header has just been read through
  // `chunks` (the CRC stream over the file).
  TIDATStream(TCRC32Stream& chunks, uint32_t chunkLength);

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  // Bytes of the current chunk not yet delivered; at the end of a chunk the next chunk's
  // header is read first, so more IDAT data shows as available.
  int32_t Available() override;
  int32_t Position() const override;
  int32_t Size() const override;
  // Only back over at most kSeekBackLimit bytes delivered (or to the current position).
  void Seek(int32_t position) override;
  void Truncate() override;

  // Bytes of the current chunk not yet delivered, without looking at the next chunk.
  int64_t RemainingInChunk() const { return static_cast<int64_t>(replay_.size() - replayPos_) + remaining_; }
  // Passes over Count bytes of the current chunk (Count <= RemainingInChunk()).
  void SkipInChunk(int64_t count);
  // True once a chunk other than IDAT followed; Following() then describes it.
  bool Ended() const { return ended_; }
  const TFollowingChunk& Following() const { return following_; }

private:
  // Moves into the next chunk; false (and Ended()) when it is not IDAT.
  bool EnterNextChunk();
  void Remember(const uint8_t* data, size_t count);
  int32_t ReadFromChunk(uint8_t* out, int32_t count);

  TCRC32Stream& chunks_;
  int64_t remaining_;     // bytes of the current chunk still in the file
  int64_t position_ = 0;  // bytes delivered
  bool ended_ = false;
  TFollowingChunk following_;
  std::vector<uint8_t> recent_;  // the bytes delivered last (up to twice the limit), for seeking back
  std::vector<uint8_t> replay_;  // bytes handed back, delivered again before the file's
  size_t replayPos_ = 0;
};

}  // namespace pixtrel::png
