// Buffered reads of 1, 4 and 4096 bytes over a 256 MiB file, side by side with stdio fread
// through a 64 KiB buffer: the small reads are what loaders do when they parse headers and rows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "streams/BufStream.h"
#include "streams/FileStream.h"

namespace {

constexpr int64_t kFileSize = int64_t{256} << 20;

// The test file, written once per run into the temporary folder and removed at exit.
class BenchFile {
public:
  BenchFile() {
    const char* tmp = std::getenv("TMPDIR");
    auto file = pixtrel::TFileStream::CreateTemporary(tmp && *tmp ? tmp : "/tmp");
    name_ = file->FileName();
    std::vector<uint8_t> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 31 + 7);
    for (int64_t done = 0; done < kFileSize; done += block.size())
      file->Write(block.data(), static_cast<int32_t>(block.size()));
  }
  ~BenchFile() { ::unlink(name_.c_str()); }
  const std::string& Name() const { return name_; }

private:
  std::string name_;
};

const BenchFile& TheFile() {
  static BenchFile file;
  return file;
}

void BM_BufferedRead(benchmark::State& state) {
  const auto chunk = static_cast<int32_t>(state.range(0));
  std::vector<uint8_t> buffer(chunk);
  for (auto _ : state) {
    pixtrel::TFileStream file(TheFile().Name(), pixtrel::OpenRead | pixtrel::ShareRead);
    pixtrel::TBufferedStream buffered(65536, 0, file);
    buffered.SetExactTransfer(false);
    uint64_t sum = 0;
    while (buffered.Read(buffer.data(), chunk) == chunk) sum += buffer[0];
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

void BM_StdioFread(benchmark::State& state) {
  const auto chunk = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> buffer(chunk);
  std::vector<char> stdioBuffer(65536);
  for (auto _ : state) {
    FILE* file = std::fopen(TheFile().Name().c_str(), "rb");
    if (!file) {
      state.SkipWithError("cannot open the test file");
      return;
    }
    std::setvbuf(file, stdioBuffer.data(), _IOFBF, stdioBuffer.size());
    uint64_t sum = 0;
    while (std::fread(buffer.data(), 1, chunk, file) == chunk) sum += buffer[0];
    benchmark::DoNotOptimize(sum);
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

}  // namespace

// Each size runs ours and stdio back to back, so both see the same machine load.
#define PIXTREL_READ_PAIR(size)                                                        \
  BENCHMARK(BM_BufferedRead)->Arg(size)->Unit(benchmark::kMillisecond)->Iterations(3); \
  BENCHMARK(BM_StdioFread)->Arg(size)->Unit(benchmark::kMillisecond)->Iterations(3);
PIXTREL_READ_PAIR(1)
PIXTREL_READ_PAIR(4)
PIXTREL_READ_PAIR(4096)

BENCHMARK_MAIN();
