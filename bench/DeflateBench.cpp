// Deflate, CRC-32 and Adler-32 side by side with zlib (levels 1, 6, 9) and libdeflate on a
// 64 MiB corpus of 1 MiB pieces in turn: PNG-filtered photo rows, text, and random bytes.
// Counters: "ratio" = compressed size / input size for the compressors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "streams/Adler32.h"
#include "streams/BufStream.h"
#include "streams/CRC32.h"
#include "streams/Deflate.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

#ifdef PIXTREL_HAVE_ZLIB
#include <zlib.h>
#endif
#ifdef PIXTREL_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

using namespace pixtrel;

namespace {

using Bytes = std::vector<uint8_t>;
// The corpus is built from 1 MiB pieces that cycle photo rows, text, random bytes; each piece
// appends exactly kPiece bytes, so 64 pieces fill it: 22 photo, 21 text and 21 random.
constexpr size_t kCorpusSize = size_t{64} << 20;
constexpr size_t kPiece = size_t{1} << 20;

// Rows of a smooth photo-like RGB image with sensor noise, each filtered as a PNG writer would
// (filter byte, then Paeth differences).
void AppendPhotoRows(Bytes& out, size_t size, std::mt19937& random) {
  // Each row is 1024 RGB pixels, 3072 bytes, plus one filter byte in the output, so a 1 MiB piece
  // holds 341 rows (1,047,893 bytes) and 683 padding bytes.
  constexpr int width = 1024;
  constexpr int rowBytes = width * 3;
  std::vector<uint8_t> previous(rowBytes, 0);
  std::vector<uint8_t> row(rowBytes);
  std::normal_distribution<double> noise(0.0, 2.0);
  // Static, so later photo pieces continue the picture downward instead of repeating the same
  // rows; previous restarts at zero each call, so a piece's first row is predicted from a zero row
  // above.
  static int y = 0;
  while (size >= rowBytes + 1) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const double v =
            128 + 60 * std::sin(x * 0.01 + c) * std::cos(y * 0.013) + 30 * std::sin((x + y) * 0.002) + noise(random);
        row[x * 3 + c] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
      }
    }
    out.push_back(4);  // Paeth
    for (int i = 0; i < rowBytes; ++i) {
      // Paeth with a the same channel one pixel left, b the byte above and c the one above-left,
      // taking 0 off the left edge.
      const int a = i >= 3 ? row[i - 3] : 0;
      const int b = previous[i];
      const int c = i >= 3 ? previous[i - 3] : 0;
      const int p = a + b - c;
      const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // Ties go to a, then b. Example: a=10, b=20, c=15 gives p=15, pa=5, pb=5, pc=0, so the
      // predictor is c=15.
      const int predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      // The difference wraps modulo 256, as PNG filtering does.
      out.push_back(static_cast<uint8_t>(row[i] - predictor));
    }
    previous = row;
    ++y;
    size -= rowBytes + 1;
  }
  // Zero padding brings the piece to exactly size bytes.
  out.insert(out.end(), size, 0);
}

void AppendText(Bytes& out, size_t size, std::mt19937& random) {
  static const char* words[] = {"the",    "image", "pixel", "of", "a",  "and",    "filter",  "window", "map",  "row",
                                "colour", "which", "is",    "to", "in", "stream", "deflate", "value",  "with", "for"};
  // Early words are picked most often (index 0 about 18% of the time); picks of 19 or more all
  // become the last word.
  std::geometric_distribution<int> pick(0.18);
  const size_t end = out.size() + size;
  while (out.size() < end) {
    const char* w = words[std::min(pick(random), 19)];
    while (*w && out.size() < end) out.push_back(static_cast<uint8_t>(*w++));
    // About one separator in twelve is a newline.
    if (out.size() < end) out.push_back(random() % 12 == 0 ? '\n' : ' ');
  }
}

const Bytes& Corpus() {
  static const Bytes corpus = [] {
    // A fixed seed makes the corpus the same every run; the one generator is shared by all pieces.
    std::mt19937 random(2026);
    Bytes bytes;
    bytes.reserve(kCorpusSize);
    for (size_t piece = 0; bytes.size() < kCorpusSize; ++piece) {
      switch (piece % 3) {
        case 0: AppendPhotoRows(bytes, kPiece, random); break;
        case 1: AppendText(bytes, kPiece, random); break;
        default:
          for (size_t i = 0; i < kPiece; ++i) bytes.push_back(static_cast<uint8_t>(random()));
      }
    }
    bytes.resize(kCorpusSize);
    return bytes;
  }();
  return corpus;
}

// Compresses through our deflate stream into a memory stream, then reads the whole output back
// into a vector.
Bytes DeflateOurs(const Bytes& input, int effort = TDeflateStream::kEffortGreedy,
                  int method = TDeflateStream::kMethodDynamic) {
  TMemStream out;
  TDeflateStream deflate(out, TDeflateStream::kModeCompress);
  deflate.SetEffort(effort);
  deflate.SetMethod(method);
  for (size_t offset = 0; offset < input.size(); offset += kPiece)
    deflate.Write(input.data() + offset, static_cast<int32_t>(std::min(kPiece, input.size() - offset)));
  // Finish comes before out.Size(), so the size taken covers everything the compressor wrote.
  deflate.Finish();
  Bytes bytes(static_cast<size_t>(out.Size()));
  out.Seek(0);
  out.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

void SetBytes(benchmark::State& state, size_t perIteration) {
  // Per-iteration bytes are the uncompressed input size for both compression and decompression, so
  // throughputs compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(perIteration));
}

void BM_Compress_Ours(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  size_t compressed = 0;
  // Every iteration compresses the same input; only the last size is kept for the ratio.
  for (auto _ : state) compressed = DeflateOurs(corpus, static_cast<int>(state.range(0))).size();
  SetBytes(state, corpus.size());
  // Example: 32 MiB of output from the 64 MiB corpus gives a ratio of 0.5.
  state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(corpus.size());
}
// Effort 0 = greedy, 1 = lazy.
BENCHMARK(BM_Compress_Ours)->ArgName("effort")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Greedy, dynamic blocks except where a sample shows that deflate would hardly shrink a block
// (the map writer's method): the random pieces of the corpus are stored.
void BM_Compress_OursDynamicOrStored(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  size_t compressed = 0;
  for (auto _ : state)
    compressed = DeflateOurs(corpus, TDeflateStream::kEffortGreedy, TDeflateStream::kMethodDynamicOrStored).size();
  SetBytes(state, corpus.size());
  state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(corpus.size());
}
BENCHMARK(BM_Compress_OursDynamicOrStored)->Unit(benchmark::kMillisecond)->Iterations(2);

// Our decoder over a memory block (reads ahead, seeks back) or over a buffered stream (decodes
// in its read buffer).
void InflateOurs(benchmark::State& state, const Bytes& compressed, bool buffered) {
  const Bytes& corpus = Corpus();
  Bytes out(corpus.size());
  for (auto _ : state) {
    TMemBlockStream block(compressed.data(), static_cast<int32_t>(compressed.size()));
    // The buffered stream is built every iteration but read from only when buffered is true.
    TBufferedStream buffer(-1, 0, block);
    TBaseStream& source = buffered ? static_cast<TBaseStream&>(buffer) : block;
    TDeflateStream inflate(source);
    // One Read asks for the whole corpus size into the reused output vector.
    inflate.Read(out.data(), static_cast<int32_t>(out.size()));
  }
  // Only the last iteration's output is checked; a mismatch marks the benchmark as failed rather
  // than reporting a time.
  if (out != corpus) state.SkipWithError("inflate gave different bytes");
  SetBytes(state, corpus.size());
}

void BM_Inflate_Ours_OwnData(benchmark::State& state) {
  // Compressed once, on first use, with the default greedy effort and dynamic blocks.
  static const Bytes compressed = DeflateOurs(Corpus());
  InflateOurs(state, compressed, false);
}
BENCHMARK(BM_Inflate_Ours_OwnData)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef PIXTREL_HAVE_ZLIB
Bytes DeflateZlib(const Bytes& input, int level) {
  z_stream z{};
  // Negative window bits give raw deflate with no zlib header or trailer, the same format as our
  // stream; memLevel 8 is zlib's default.
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // The output is sized by deflateBound, so a single Z_FINISH call can finish the stream in one
  // pass.
  Bytes out(deflateBound(&z, static_cast<uLong>(input.size())));
  z.next_in = const_cast<Bytef*>(input.data());
  z.avail_in = static_cast<uInt>(input.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // Trim to the bytes actually produced.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

const Bytes& ZlibLevel6Data() {
  // Level 6 data is compressed once and shared by the three decoders that read zlib's output.
  static const Bytes compressed = DeflateZlib(Corpus(), 6);
  return compressed;
}

void BM_Compress_Zlib(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  size_t compressed = 0;
  for (auto _ : state) compressed = DeflateZlib(corpus, static_cast<int>(state.range(0))).size();
  SetBytes(state, corpus.size());
  state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(corpus.size());
}
BENCHMARK(BM_Compress_Zlib)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Inflate_Ours_ZlibData(benchmark::State& state) { InflateOurs(state, ZlibLevel6Data(), false); }
BENCHMARK(BM_Inflate_Ours_ZlibData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Inflate_OursBuffered_ZlibData(benchmark::State& state) { InflateOurs(state, ZlibLevel6Data(), true); }
BENCHMARK(BM_Inflate_OursBuffered_ZlibData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Inflate_Zlib_ZlibData(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  const Bytes& compressed = ZlibLevel6Data();
  Bytes out(corpus.size());
  for (auto _ : state) {
    // A fresh z_stream each iteration, so inflateInit2 and inflateEnd are part of the timed work.
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(compressed.data());
    z.avail_in = static_cast<uInt>(compressed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
  }
  if (out != corpus) state.SkipWithError("zlib gave different bytes");
  SetBytes(state, corpus.size());
}
BENCHMARK(BM_Inflate_Zlib_ZlibData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CRC32_Zlib(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  // 0 is the CRC-32 starting value; Adler-32 below starts from 1.
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, corpus.data(), static_cast<uInt>(corpus.size())));
  SetBytes(state, corpus.size());
}
BENCHMARK(BM_CRC32_Zlib)->Unit(benchmark::kMillisecond);

void BM_Adler32_Zlib(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  for (auto _ : state) benchmark::DoNotOptimize(adler32(1, corpus.data(), static_cast<uInt>(corpus.size())));
  SetBytes(state, corpus.size());
}
BENCHMARK(BM_Adler32_Zlib)->Unit(benchmark::kMillisecond);
#endif

#ifdef PIXTREL_HAVE_LIBDEFLATE
void BM_Compress_Libdeflate(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  // The compression level comes from the argument; the bound-sized output buffer is allocated
  // once, outside the timed loop.
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(static_cast<int>(state.range(0)));
  Bytes out(libdeflate_deflate_compress_bound(compressor, corpus.size()));
  size_t compressed = 0;
  for (auto _ : state)
    compressed = libdeflate_deflate_compress(compressor, corpus.data(), corpus.size(), out.data(), out.size());
  libdeflate_free_compressor(compressor);
  SetBytes(state, corpus.size());
  state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(corpus.size());
}
BENCHMARK(BM_Compress_Libdeflate)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(2);

#ifdef PIXTREL_HAVE_ZLIB
void BM_Inflate_Libdeflate_ZlibData(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  const Bytes& compressed = ZlibLevel6Data();
  Bytes out(corpus.size());
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  for (auto _ : state)
    libdeflate_deflate_decompress(decompressor, compressed.data(), compressed.size(), out.data(), out.size(), nullptr);
  libdeflate_free_decompressor(decompressor);
  if (out != corpus) state.SkipWithError("libdeflate gave different bytes");
  SetBytes(state, corpus.size());
}
BENCHMARK(BM_Inflate_Libdeflate_ZlibData)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
#endif

void BM_CRC32_Ours(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  for (auto _ : state) benchmark::DoNotOptimize(CRC32Of(corpus.data(), corpus.size()));
  SetBytes(state, corpus.size());
}
BENCHMARK(BM_CRC32_Ours)->Unit(benchmark::kMillisecond);

void BM_Adler32_Ours(benchmark::State& state) {
  const Bytes& corpus = Corpus();
  for (auto _ : state) {
    // AdlerInit runs on a new state each iteration, so every pass sums the corpus from the start.
    TAdler32 adler;
    AdlerInit(adler);
    AdlerUpdate(adler, corpus.data(), corpus.size());
    benchmark::DoNotOptimize(adler);
  }
  SetBytes(state, corpus.size());
}
BENCHMARK(BM_Adler32_Ours)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
