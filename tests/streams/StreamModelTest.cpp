// Model-based tests: long random sequences of writes, reads, seeks and truncations on each stream,
// checked step by step against a plain byte vector. Transfer sizes are drawn around the memory
// stream's 4096-byte blocks and the buffer sizes, so that every boundary is crossed many times.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "base/Exceptions.h"
#include "streams/BufStream.h"
#include "streams/FileStream.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"
#include "streams/StreamTestSupport.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

// What the stream should hold.
struct Model {
  std::vector<uint8_t> bytes;
  int64_t position = 0;
  // A fixed block cannot grow; writes beyond its end fail and change nothing.
  bool fixedSize = false;
};

class RandomOps {
public:
  explicit RandomOps(uint32_t seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Mostly small counts, sometimes around and beyond the given boundary.
  int32_t Count(int32_t boundary) {
    switch (Below(4)) {
      case 0: return Below(8);
      case 1: return Below(boundary + 1);
      case 2: return std::max(0, boundary - 3 + Below(7));
      default: return Below(3 * boundary + 1);
    }
  }

  std::vector<uint8_t> Data(int32_t count) {
    std::vector<uint8_t> data(std::max(count, 0));
    for (auto& b : data) b = static_cast<uint8_t>(Below(256));
    return data;
  }

private:
  std::mt19937 random_;
};

void ModelWrite(Model& model, const std::vector<uint8_t>& data) {
  const size_t end = model.position + data.size();
  if (end > model.bytes.size()) model.bytes.resize(end);
  std::copy(data.begin(), data.end(), model.bytes.begin() + model.position);
  model.position = end;
}

void CheckState(TSeekableStream& stream, const Model& model) {
  ASSERT_EQ(stream.Position(), model.position);
  ASSERT_EQ(stream.Size(), static_cast<int32_t>(model.bytes.size()));
  ASSERT_EQ(stream.Available(), static_cast<int32_t>(model.bytes.size() - model.position));
}

void StepWrite(TSeekableStream& stream, Model& model, RandomOps& ops, int32_t boundary) {
  const auto data = ops.Data(ops.Count(boundary));
  const auto count = static_cast<int32_t>(data.size());
  if (model.fixedSize && model.position + count > static_cast<int64_t>(model.bytes.size())) {
    EXPECT_THROW(stream.Write(data.data(), count), EInOutError);
    return;
  }
  ASSERT_EQ(stream.Write(data.data(), count), count);
  ModelWrite(model, data);
}

void StepRead(TSeekableStream& stream, Model& model, RandomOps& ops, int32_t boundary) {
  const int32_t count = ops.Count(boundary);
  const bool exact = ops.Below(2) == 0;
  stream.SetExactTransfer(exact);
  const auto left = static_cast<int32_t>(model.bytes.size() - model.position);
  const int32_t expected = std::min(count, left);
  std::vector<uint8_t> got(count + 1, 0xEE);
  if (exact && count > left) {
    EXPECT_THROW(stream.Read(got.data(), count), EInOutError);
  } else {
    ASSERT_EQ(stream.Read(got.data(), count), expected);
  }
  ASSERT_TRUE(std::equal(got.begin(), got.begin() + expected, model.bytes.begin() + model.position));
  ASSERT_EQ(got[count], 0xEE) << "read wrote past the count";
  model.position += expected;
}

// Drives one seekable stream through a random sequence and checks it after every step.
void RunSeekableModel(TSeekableStream& stream, Model& model, uint32_t seed, int steps, int32_t boundary) {
  RandomOps ops(seed);
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    switch (ops.Below(8)) {
      case 0:
      case 1:
      case 2: StepWrite(stream, model, ops, boundary); break;
      case 3:
      case 4: StepRead(stream, model, ops, boundary); break;
      case 5:
      case 6: {
        const auto target = static_cast<int32_t>(ops.Below(static_cast<int>(model.bytes.size()) + 1));
        stream.Seek(target);
        model.position = target;
        break;
      }
      default:
        if (ops.Below(4) == 0) {  // truncations are rarer, so that content can build up
          stream.Truncate();
          model.bytes.resize(model.position);
        }
    }
    CheckState(stream, model);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

constexpr uint32_t kSeeds[] = {1, 2, 3, 4};
constexpr int kSteps = 1500;

TEST(StreamModel, MemoryStreamAcrossBlocks) {
  for (uint32_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TMemStream stream;
    Model model;
    RunSeekableModel(stream, model, seed, kSteps, 4096);
  }
}

TEST(StreamModel, FileStreamMatchesFileOnDisk) {
  TempDir dir;
  for (uint32_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string path = dir.File("model" + std::to_string(seed));
    Model model;
    {
      TFileStream stream(path, OpenRead | OpenWrite | OpenCreate);
      RunSeekableModel(stream, model, seed, kSteps, 4096);
    }
    EXPECT_EQ(Bytes(ReadFileText(path)), model.bytes);
  }
}

TEST(StreamModel, MemoryBlockStreamStaysInsideItsBlock) {
  for (uint32_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    constexpr int32_t blockSize = 10000;
    // Guard bytes on both sides show any access outside the block.
    std::vector<uint8_t> memory(blockSize + 64, 0xA5);
    TMemBlockStream stream(memory.data() + 32, blockSize);
    Model model;
    model.fixedSize = true;
    model.bytes.assign(memory.begin() + 32, memory.begin() + 32 + blockSize);
    RunSeekableModel(stream, model, seed, kSteps, 1024);
    for (int i = 0; i < 32; ++i) {
      ASSERT_EQ(memory[i], 0xA5);
      ASSERT_EQ(memory[memory.size() - 1 - i], 0xA5);
    }
    // Bytes of the block beyond a truncated end keep what was last written there.
    EXPECT_TRUE(std::equal(model.bytes.begin(), model.bytes.end(), memory.begin() + 32));
  }
}

// Buffered sessions over a seekable stream: the underlying stream is moved and cut between
// sessions, each session reads or writes through a fresh buffer of a random size.
void RunBufferedModel(TSeekableStream& inner, uint32_t seed, int sessions) {
  RandomOps ops(seed);
  Model model;
  const int32_t bufferSizes[] = {2, 3, 7, 64, 4096, -1};
  for (int session = 0; session < sessions; ++session) {
    SCOPED_TRACE("session " + std::to_string(session));
    const int32_t size = bufferSizes[ops.Below(6)];
    const int32_t boundary = size == -1 ? TBufferedStream::kDefaultBufferSize : size;
    const auto target = static_cast<int32_t>(ops.Below(static_cast<int>(model.bytes.size()) + 1));
    inner.Seek(target);
    model.position = target;
    if (ops.Below(2) == 0) {
      TBufferedStream writer(0, size, inner);
      for (int i = ops.Below(20); i > 0; --i) {
        const auto data = ops.Data(ops.Count(boundary));
        ASSERT_EQ(writer.Write(data.data(), static_cast<int32_t>(data.size())), static_cast<int32_t>(data.size()));
        ModelWrite(model, data);
        if (ops.Below(8) == 0) writer.Flush();
      }
      writer.Finish();
      ASSERT_EQ(writer.PendingWriteCount(), 0);
    } else {
      TBufferedStream reader(size, 0, inner);
      for (int i = ops.Below(20); i > 0; --i) {
        const int32_t count = ops.Count(boundary);
        const bool exact = ops.Below(2) == 0;
        reader.SetExactTransfer(exact);
        const auto left = static_cast<int32_t>(model.bytes.size() - model.position);
        ASSERT_EQ(reader.Available(), left);
        std::vector<uint8_t> got(count);
        const int32_t expected = std::min(count, left);
        if (exact && count > left) {
          EXPECT_THROW(reader.Read(got.data(), count), EInOutError);
        } else {
          ASSERT_EQ(reader.Read(got.data(), count), expected);
        }
        ASSERT_TRUE(std::equal(got.begin(), got.begin() + expected, model.bytes.begin() + model.position));
        model.position += expected;
      }
      // Read-ahead leaves the inner position somewhere between what was delivered and the end.
      ASSERT_GE(inner.Position(), model.position);
      model.position = inner.Position();
    }
    ASSERT_TRUE(inner.ExactTransfer()) << "the buffered stream restores the inner flag";
    if (ops.Below(6) == 0) {
      inner.Truncate();
      model.bytes.resize(model.position);
    }
    CheckState(inner, model);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(StreamModel, BufferedStreamOverMemoryAndFile) {
  TempDir dir;
  for (uint32_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TMemStream memory;
    RunBufferedModel(memory, seed, 300);
    TFileStream file(dir.File("buffered" + std::to_string(seed)), OpenRead | OpenWrite | OpenCreate);
    RunBufferedModel(file, seed + 100, 300);
  }
}

}  // namespace
