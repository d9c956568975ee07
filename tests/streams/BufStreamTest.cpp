/*
 * Tests TBufferedStream over a memory stream, a temporary file and fake sinks. Construction
 * switches off the inner stream's ExactTransfer so read-ahead may stop short, and the buffered
 * stream checks exactness itself. Reads fill a read buffer ahead of the caller, and writes collect
 * in a write buffer that spills when full. Only Finish writes the pending bytes; the destructor
 * does not. A size of -1 selects the 64 KiB default, 0 means no buffer, and other small or
 * negative sizes fail at construction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "streams/BufStream.h"
#include "streams/FakeStreams.h"
#include "streams/FileStream.h"
#include "streams/MemStream.h"
#include "streams/StreamTestSupport.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

TEST(BufferedStream, ReadsAheadAndCountsWhatItHolds) {
  TempDir dir;
  const std::string path = dir.File("hundred.bin");
  WriteFileText(path, std::string(100, 'h'));
  TFileStream file(path, OpenRead | ShareRead);
  TBufferedStream buffered(-1, 0, file);
  EXPECT_FALSE(file.ExactTransfer()) << "reading ahead must not fail at the end of the file";
  char buffer[10];
  EXPECT_EQ(buffered.Read(buffer, 10), 10);
  EXPECT_EQ(buffered.Available(), 90);
  // The 65536-byte read buffer asked for more than the 100-byte file holds, so one read took all
  // of it and 90 bytes stay buffered.
  EXPECT_EQ(file.Position(), 100);
  EXPECT_EQ(buffered.BufferedReadCount(), 90);
}

TEST(BufferedStream, ExactnessIsCheckedByTheBufferedStreamAndRestoredOnTheFile) {
  TMemStream memory;
  memory.Write("0123456789", 10);
  memory.Seek(0);
  {
    TBufferedStream buffered(4, 0, memory);
    char buffer[16];
    EXPECT_EQ(buffered.Read(buffer, 3), 3);
    // Three of the ten bytes are used and only seven remain, so asking for 16 raises because the
    // buffered stream's own flag is still on.
    EXPECT_EQ(MessageOf<EInOutError>([&] { buffered.Read(buffer, 16); }), "Read less than expected");
    // Switching the buffered stream's flag back on must not make the inner stream exact again:
    // its next read-ahead would fail at the end of the data.
    memory.Seek(0);
    TBufferedStream again(4, 0, memory);
    again.SetExactTransfer(false);
    again.SetExactTransfer(true);
    EXPECT_FALSE(memory.ExactTransfer());
    EXPECT_EQ(again.Read(buffer, 9), 9);
    EXPECT_EQ(again.Read(buffer, 1), 1);
  }
  // Once the buffered streams are destroyed, the memory stream's original flag is back on.
  EXPECT_TRUE(memory.ExactTransfer());
}

TEST(BufferedStream, LentBufferKeepsUnconsumedBytesAcrossTopUps) {
  TMemStream memory;
  memory.Write("0123456789", 10);
  memory.Seek(0);
  TBufferedStream buffered(4, 0, memory);
  ASSERT_EQ(buffered.TopUpReadBuffer(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffered.WaitingBytes()), 4), "0123");
  // Consume drops bytes from the front of the lent buffer without copying them out.
  buffered.Consume(3);
  // "3" stays waiting at the front; the room behind it is filled from the memory stream.
  ASSERT_EQ(buffered.TopUpReadBuffer(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffered.WaitingBytes()), 4), "3456");
  buffered.Consume(1);
  char rest[8] = {};
  // The three waiting bytes "456" come from the buffer, and "789" comes from a further read of the
  // memory stream.
  EXPECT_EQ(buffered.Read(rest, 6), 6);
  EXPECT_STREQ(rest, "456789");
  EXPECT_EQ(buffered.TopUpReadBuffer(), 0);  // the end of the memory stream
}

TEST(BufferedStream, BufferSizes) {
  TMemStream memory;
  memory.Write("abc", 3);
  memory.Seek(0);
  // A size of 1 is rejected, and so is any negative size other than -1.
  EXPECT_EQ(MessageOf<EStreamCreate>([&] { TBufferedStream(1, 0, memory); }), "Invalid buffer size");
  EXPECT_EQ(MessageOf<EStreamCreate>([&] { TBufferedStream(0, -7, memory); }), "Invalid buffer size");
  TBufferedStream unbuffered(0, 0, memory);
  EXPECT_EQ(unbuffered.ReadBufferSize(), 0);
  char buffer[2];
  unbuffered.Read(buffer, 2);
  EXPECT_EQ(memory.Position(), 2) << "unbuffered reads go straight to the inner stream";
  TBufferedStream defaults(-1, -1, memory);
  EXPECT_EQ(defaults.ReadBufferSize(), 65536);
  EXPECT_EQ(defaults.WriteBufferSize(), 65536);
  TLimitedSink writeOnly(10);
  TBufferedStream noReadSide(-1, -1, writeOnly);
  EXPECT_EQ(noReadSide.ReadBufferSize(), 0) << "no buffer in a direction the inner stream lacks";
  EXPECT_FALSE(noReadSide.CanRead());
}

TEST(BufferedStream, WriteBufferFillsThenSpills) {
  TMemStream memory;
  TBufferedStream buffered(0, 8, memory);
  EXPECT_EQ(buffered.Write("12345678", 8), 8);
  EXPECT_EQ(memory.Size(), 0) << "room equal to the count keeps it all in the buffer";
  // The buffer was full, so its 8 bytes go to the memory stream and "9" starts a new buffer.
  EXPECT_EQ(buffered.Write("9", 1), 1);
  EXPECT_EQ(memory.Size(), 8);
  EXPECT_EQ(buffered.PendingWriteCount(), 1);
  // 7 bytes bring the buffer to 8 and it spills; the other 10 are at least a buffer's size and go
  // straight through, so the stream holds 8 + 8 + 10 = 26.
  EXPECT_EQ(buffered.Write("abcdefghijklmnopq", 17), 17);  // 7 fill the buffer, 10 bypass it
  EXPECT_EQ(memory.Size(), 26);
  EXPECT_EQ(buffered.PendingWriteCount(), 0);
}

TEST(BufferedStream, ShortWriteToTheInnerStreamRaises) {
  TLimitedSink sink(5);
  TBufferedStream buffered(0, 4, sink);
  EXPECT_EQ(buffered.Write("abc", 3), 3);
  // Three buffered bytes plus five more make eight, which is more than the sink's limit of 5.
  EXPECT_EQ(MessageOf<EInOutError>([&] { buffered.Write("defgh", 5); }), "Error writing to stream - TLimitedSink");
  TLimitedSink small(2);
  TBufferedStream pending(0, 4, small);
  pending.Write("xyz", 3);
  // The three pending bytes only reach the 2-byte sink at Finish, so the error appears there.
  EXPECT_EQ(MessageOf<EInOutError>([&] { pending.Finish(); }), "Error writing to stream - TLimitedSink");
}

TEST(BufferedStream, OnlyFinishWritesTheWaitingBytes) {
  TMemStream memory;
  {
    TBufferedStream buffered(0, -1, memory);
    buffered.Write("lost", 4);
  }
  EXPECT_EQ(memory.Size(), 0) << "the destructor only releases";
  {
    TBufferedStream buffered(0, -1, memory);
    buffered.Write("kept", 4);
    buffered.Finish();
    // A second Finish finds nothing pending, so the size stays 4.
    buffered.Finish();
  }
  EXPECT_EQ(memory.Size(), 4);
}

}  // namespace
