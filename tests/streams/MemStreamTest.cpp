/*
 * Checks the growable memory stream and the fixed memory block stream against expected sizes,
 * positions, block counts and exact error texts. The growable stream is driven through growing,
 * overwriting after a seek back, truncating and clearing. The block stream works over memory the
 * caller supplies: writes past its length or a truncated end are refused whole, const memory gives
 * a read-only stream, and an owned buffer is handed over with the stream. A null pointer or a
 * negative length fails at construction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/Exceptions.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"
#include "streams/StreamTestSupport.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

// Trace: the 10000-byte write fills one block of that size. Rewriting 5000 bytes from 0 leaves the
// size at 10000 and the position at 5000. Truncate then cuts the size to the position but keeps
// that one block, which still holds 5000 bytes.
TEST(MemStream, GrowsByBlocksAndReusesThemAfterSeekingBack) {
  TMemStream stream;
  std::vector<uint8_t> data(10000, 7);
  EXPECT_EQ(stream.Write(data.data(), 10000), 10000);
  EXPECT_EQ(stream.BlockCount(), 1u) << "one write larger than 4096 makes one block of its size";
  stream.Seek(0);
  stream.Write(data.data(), 5000);
  EXPECT_EQ(stream.Size(), 10000);
  EXPECT_EQ(stream.Position(), 5000);
  stream.Truncate();
  EXPECT_EQ(stream.Size(), 5000);
  EXPECT_EQ(stream.BlockCount(), 1u);
  stream.Write(data.data(), 5001);  // 5000 bytes fill the block, one goes to a new 4096-byte block
  EXPECT_EQ(stream.BlockCount(), 2u);
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.BlockCount(), 0u);
}

// Seeks to 4 (past the 3-byte end) and to -1 both fail. With exact transfer on, asking for 3 bytes
// from position 1, where only 2 remain, throws; with it off, the same read returns the 2 bytes.
TEST(MemStream, ErrorTexts) {
  TMemStream stream;
  stream.Write("abc", 3);
  char buffer[8];
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Seek(4); }), "Error moving stream pointer");
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Seek(-1); }), "Error moving stream pointer");
  stream.Seek(1);
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Read(buffer, 3); }), "Error reading from stream - TMemStream");
  stream.SetExactTransfer(false);
  stream.Seek(1);
  EXPECT_EQ(stream.Read(buffer, 8), 2);
  // Growth past 2 GiB - 1 is refused before a byte is copied (the buffer is never touched).
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Write(buffer, INT32_MAX - 2); }),
            "Error writing to stream - TMemStream");
  // The refused write leaves the size at its three bytes.
  EXPECT_EQ(stream.Size(), 3);
}

// The stream covers 5 of the 6 bytes, so the 0x5A guard byte shows any write past the block. From
// position 1, 5 bytes would end at 6 and are refused whole, while 4 bytes end exactly at 5.
TEST(MemBlockStream, WritesNeverLeaveTheBlock) {
  uint8_t memory[6] = {0, 0, 0, 0, 0, 0x5A};
  TMemBlockStream stream(memory, 5);
  stream.Seek(1);
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Write("vwxyz", 5); }), "Error writing to stream - TMemBlockStream");
  EXPECT_EQ(stream.Position(), 1) << "a refused write leaves the position";
  EXPECT_EQ(stream.Write("wxyz", 4), 4);
  EXPECT_EQ(memory[5], 0x5A);
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Seek(6); }), "Error moving stream pointer");
  stream.Seek(2);
  stream.Truncate();
  EXPECT_EQ(stream.Size(), 2);
  EXPECT_THROW(stream.Write("abcd", 4), EInOutError) << "the truncated end is the new limit";
  char buffer[4];
  stream.Seek(0);
  // Exact transfer is on, so 3 bytes asked of a 2-byte stream throw rather than return a short
  // count.
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Read(buffer, 3); }), "Error reading from stream - TMemBlockStream");
}

TEST(MemBlockStream, ReadOnlyAndOwnedBlocks) {
  const char text[] = "const";
  TMemBlockStream readOnly(text, 5);
  EXPECT_FALSE(readOnly.CanWrite());
  EXPECT_THROW(readOnly.Write("x", 1), EInOutError);
  char buffer[5];
  EXPECT_EQ(readOnly.Read(buffer, 5), 5);
  EXPECT_TRUE(readOnly.EndOfStream());

  auto owned = std::make_unique<uint8_t[]>(3);
  TMemBlockStream owning(std::move(owned), 3);  // freed with the stream (checked by ASan)
  EXPECT_EQ(owning.Write("abc", 3), 3);

  EXPECT_THROW(TMemBlockStream(static_cast<void*>(nullptr), 4), EStreamCreate);
  EXPECT_THROW(TMemBlockStream(buffer, -1), EStreamCreate);
}

}  // namespace
