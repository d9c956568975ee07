/*
 * Joins the data of consecutive IDAT chunks into one read-only stream over the CRC stream. Read
 * delivers bytes that Seek handed back (replay_) first, then bytes of the current chunk, and moves
 * on through EnterNextChunk as each chunk runs out. Every delivered byte also goes into recent_,
 * which bounds how far Seek can go back. A non-IDAT header or the end of the file ends the stream
 * for good and fills following_.
 */
#include "formats/png/PNGIDATStream.h"

#include <algorithm>
#include <cstring>

#include "base/Exceptions.h"
#include "formats/png/PNGChunk.h"

namespace pixtrel::png {

TIDATStream::TIDATStream(TCRC32Stream& chunks, uint32_t chunkLength) : chunks_(chunks), remaining_(chunkLength) {
  SetCanRead(true);
}

bool TIDATStream::EnterNextChunk() {
  if (ended_) return false;
  // The CRC of the finished chunk, then the next chunk's length and type. A file may end
  // after the last IDAT chunk; the stream then ends with nothing following.
  const uint32_t computed = chunks_.CRC();
  uint8_t header[12] = {};
  int32_t crcBytes, lengthBytes, typeBytes;
  {
    // With exact transfer off, a file that ends here yields short counts instead of raising, so
    // the three counts show where it ended.
    TExactTransferOff lenient(chunks_);
    crcBytes = chunks_.Read(header, 4);
    lengthBytes = chunks_.Read(header + 4, 4);
    chunks_.ResetCRC();
    typeBytes = chunks_.Read(header + 8, 4);
  }
  const uint32_t length = ReadBE32(header + 4), type = ReadBE32(header + 8);
  if (crcBytes + lengthBytes + typeBytes < 12) {
    ended_ = true;
    // A CRC that was not read in full is recorded as ~computed, which never matches, so the reader
    // reports a CRC error.
    following_ = {0, 0, crcBytes == 4 ? ReadBE32(header) : ~computed, computed, true};
    return false;
  }
  if (length > kMaxChunkLength) InvalidData();
  if (type != kIDAT) {
    ended_ = true;
    following_ = {length, type, ReadBE32(header), computed, false};
    return false;
  }
  // A zero-length IDAT chunk leaves remaining_ at 0, and Read's loop then enters the chunk after
  // it.
  remaining_ = length;
  return true;
}

int32_t TIDATStream::ReadFromChunk(uint8_t* out, int32_t count) {
  const auto n = static_cast<int32_t>(std::min<int64_t>(count, remaining_));
  const int32_t got = chunks_.Read(out, n);
  remaining_ -= got;
  return got;
}

int32_t TIDATStream::Read(void* buffer, int32_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t done = 0;
  const size_t replayed = std::min<size_t>(static_cast<size_t>(count), replay_.size() - replayPos_);
  if (replayed > 0) std::memcpy(out, replay_.data() + replayPos_, replayed);
  replayPos_ += replayed;
  done += static_cast<int32_t>(replayed);
  while (done < count) {
    // Example: 100 bytes are asked for, 30 wait in replay_, 50 are left in this chunk and a
    // 200-byte IDAT chunk follows. Then 30 + 50 + 20 bytes are delivered and 180 remain.
    if (remaining_ == 0 && !EnterNextChunk()) break;
    const int32_t got = ReadFromChunk(out + done, count - done);
    if (got <= 0) break;
    done += got;
  }
  position_ += done;
  Remember(out, static_cast<size_t>(done));
  if (done < count && ExactTransfer()) RaiseReadLessThanExpected();
  return done;
}

int32_t TIDATStream::Write(const void*, int32_t) { RaiseStreamNotOpenForWrite(); }

int32_t TIDATStream::Available() {
  if (RemainingInChunk() == 0) EnterNextChunk();  // 0 stays when the image data ended
  return static_cast<int32_t>(std::min<int64_t>(RemainingInChunk(), INT32_MAX));
}

int32_t TIDATStream::Position() const { return static_cast<int32_t>(std::min<int64_t>(position_, INT32_MAX)); }

int32_t TIDATStream::Size() const {
  return static_cast<int32_t>(std::min<int64_t>(position_ + RemainingInChunk(), INT32_MAX));
}

void TIDATStream::Remember(const uint8_t* data, size_t count) {
  // Once recent_ passes 131072 bytes it is cut back to the last 65536, so a seek back of up to
  // kSeekBackLimit always finds its bytes.
  recent_.insert(recent_.end(), data, data + count);
  // Trimmed only now and then, so remembering costs a copy per byte, not per read.
  if (recent_.size() > 2 * kSeekBackLimit)
    recent_.erase(recent_.begin(), recent_.end() - static_cast<ptrdiff_t>(kSeekBackLimit));
}

void TIDATStream::Seek(int32_t position) {
  const int64_t back = position_ - position;
  if (back < 0 || back > static_cast<int64_t>(recent_.size())) RaiseStreamPointerError();
  if (back == 0) return;
  // The handed-back bytes come before whatever was still waiting to be replayed.
  std::vector<uint8_t> replay(recent_.end() - back, recent_.end());
  replay.insert(replay.end(), replay_.begin() + static_cast<ptrdiff_t>(replayPos_), replay_.end());
  replay_ = std::move(replay);
  replayPos_ = 0;
  // The handed-back bytes leave recent_, so that Remember does not hold them twice when they are
  // read again.
  recent_.resize(recent_.size() - static_cast<size_t>(back));
  position_ = position;
}

void TIDATStream::Truncate() { RaiseStreamNotOpenForWrite(); }

void TIDATStream::SkipInChunk(int64_t count) {
  const int64_t replayed = std::min<int64_t>(count, static_cast<int64_t>(replay_.size() - replayPos_));
  replayPos_ += static_cast<size_t>(replayed);
  count -= replayed;
  // Skipped bytes are not delivered, so position_ and recent_ stay as they are. Reading stops at
  // the chunk's end, so a count past RemainingInChunk() raises.
  while (count > 0) {
    uint8_t scratch[4096];
    const int32_t got = ReadFromChunk(scratch, static_cast<int32_t>(std::min<int64_t>(count, sizeof scratch)));
    if (got <= 0) RaiseReadLessThanExpected();
    count -= got;
  }
}

}  // namespace pixtrel::png
