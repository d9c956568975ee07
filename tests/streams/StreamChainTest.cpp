/*
 * Checks the helpers that finish and free a chain of streams, the buffered file chain that
 * OpenBufferedFile builds, and copying between streams. TRecordingFilter writes to a shared log
 * when it is finished and when it is destroyed. On finishing it also writes its own name as
 * trailing data, so the order of Finish calls shows in the sink's size as well as in the log. The
 * copy tests trace counts through CopyTo and CopyFrom, including a destination of nullptr and a
 * source that yields no bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "streams/FakeStreams.h"
#include "streams/FileStream.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"
#include "streams/StreamTestSupport.h"
#include "streams/StreamUtils.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

// A filter that records when it is finished and destroyed.
class TRecordingFilter : public TFilterStream {
public:
  // Writing is switched on for the filter, since Finish writes its trailer through it into the
  // next stream.
  TRecordingFilter(std::string name, TBaseStream& next, std::vector<std::string>& log)
      : TFilterStream(next), name_(std::move(name)), log_(log) {
    SetCanWrite(true);
  }
  ~TRecordingFilter() override { log_.push_back("free " + name_); }
  void Finish() override {
    log_.push_back("finish " + name_);
    Write(name_.data(), static_cast<int32_t>(name_.size()));  // trailing data
  }

private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Trace: outer's Finish writes "outer" (5 bytes) through inner into memory, then inner's Finish
// adds "inner" (5 more), giving 10. Releasing frees outer before inner.
TEST(StreamChain, FinishesOutermostFirstThenFreesEverything) {
  std::vector<std::string> log;
  auto* memory = new TMemStream;
  auto* inner = new TRecordingFilter("inner", *memory, log);
  auto* outer = new TRecordingFilter("outer", *inner, log);
  FinishStreamChain(*outer);
  EXPECT_EQ(memory->Size(), 10) << "outer's trailer passed through inner, then inner's own";
  ReleaseStreamChain(outer);  // the memory stream is freed too (ASan would report a leak)
  EXPECT_EQ(log, (std::vector<std::string>{"finish outer", "finish inner", "free outer", "free inner"}));
}

// The 18 bytes sit in the buffer until FreeStreamChain flushes them into the file. A read-only
// chain gets a 65536-byte read buffer, and a null chain must not throw.
TEST(StreamChain, FreeStreamChainFlushesIntoTheFileBeforeClosingIt) {
  TempDir dir;
  const std::string path = dir.File("chain.bin");
  auto chain = OpenBufferedFile(path, true);
  chain->Write("through the buffer", 18);
  FreeStreamChain(chain.release());
  EXPECT_EQ(ReadFileText(path), "through the buffer");

  auto reader = OpenBufferedFile(path, false);
  EXPECT_EQ(reader->ReadBufferSize(), 65536);
  EXPECT_FALSE(reader->CanWrite());
  char buffer[7];
  reader->Read(buffer, 7);
  EXPECT_EQ(std::string(buffer, 7), "through");
  FreeStreamChain(nullptr);
}

// The 16-byte write buffer takes all 8 bytes. Freeing flushes them into a 4-byte block, and that
// error reaches the caller.
TEST(StreamChain, FailedFinishStillFreesTheChainAndRaises) {
  uint8_t block[4];
  auto* inner = new TMemBlockStream(block, 4);
  auto* buffered = new TBufferedStream(0, 16, *inner);
  buffered->Write("too long", 8);
  EXPECT_EQ(MessageOf<EInOutError>([&] { FreeStreamChain(buffered); }), "Error writing to stream - TMemBlockStream");
}

// Trace: 5000 of 10000 bytes are copied, 100 more are dropped, so CopyFrom takes the 4900 bytes
// from offset 5100 to the end.
TEST(StreamCopy, CopiesLimitedOrWholeStreams) {
  TMemStream source;
  std::vector<uint8_t> data(10000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  source.Write(data.data(), 10000);
  source.Seek(0);
  TMemStream limited;
  EXPECT_EQ(source.CopyTo(&limited, 5000), 5000);
  EXPECT_EQ(limited.Size(), 5000);
  EXPECT_EQ(source.CopyTo(nullptr, 100), 100) << "without a destination bytes are dropped";
  TMemStream rest;
  rest.CopyFrom(source);
  EXPECT_EQ(rest.Size(), 4900);
  EXPECT_TRUE(source.ExactTransfer()) << "CopyFrom restores the source's flag";
  std::vector<uint8_t> back(4900);
  rest.Seek(0);
  rest.Read(back.data(), 4900);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin() + 5100));
}

// A source whose read gives zero bytes ends each copy after exactly one read, and CopyTo returns 0
// even when 1 MiB is asked for.
TEST(StreamCopy, StopsOnAZeroByteRead) {
  TStuckSource stuck;
  TMemStream sink;
  sink.CopyFrom(stuck);
  EXPECT_EQ(stuck.reads, 1);
  EXPECT_EQ(stuck.CopyTo(&sink, 1 << 20), 0);
  EXPECT_EQ(stuck.reads, 2);
  EXPECT_EQ(sink.Size(), 0);
}

}  // namespace
