#pragma once
// Shared helpers of the deflate, Huffman and checksum tests: our streams over memory, zlib as an
// independent reference, and deterministic sample data.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "streams/BufStream.h"
#include "streams/Deflate.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"

namespace pixtrel::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadAll(TMemStream& stream) {
  Bytes bytes(static_cast<size_t>(stream.Size()));
  stream.Seek(0);
  if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Compresses with our stream; Between(stream, offset) runs before each piece is written, so a
// test can flush or change the method at chosen points.
inline Bytes DeflateOurs(const Bytes& input, int method = TDeflateStream::kMethodDynamic, size_t pieceSize = 0,
                         const std::function<void(TDeflateStream&, size_t)>& between = {}) {
  TMemStream out;
  TDeflateStream deflate(out, TDeflateStream::kModeCompress);
  deflate.SetMethod(method);
  const size_t step = pieceSize == 0 ? std::max<size_t>(input.size(), 1) : pieceSize;
  for (size_t offset = 0; offset < input.size(); offset += step) {
    if (between) between(deflate, offset);
    const size_t n = std::min(step, input.size() - offset);
    deflate.Write(input.data() + offset, static_cast<int32_t>(n));
  }
  deflate.Finish();
  return ReadAll(out);
}

// Sets the effort before every piece (DeflateOurs' hook).
inline std::function<void(TDeflateStream&, size_t)> WithEffort(int effort) {
  return [effort](TDeflateStream& s, size_t) { s.SetEffort(effort); };
}

// Decompresses Expected bytes with our stream over a memory block (the read-ahead path) or,
// with Buffered, over a buffered stream (decoding in its read buffer). Reads in pieces of PieceSize.
inline Bytes InflateOurs(const Bytes& compressed, size_t expected, bool buffered = false, size_t pieceSize = 0) {
  TMemBlockStream block(compressed.data(), static_cast<int32_t>(compressed.size()));
  TBufferedStream buffer(-1, 0, block);
  TBaseStream& source = buffered ? static_cast<TBaseStream&>(buffer) : block;
  TDeflateStream inflate(source, TDeflateStream::kModeDecide);
  Bytes out(expected);
  const size_t step = pieceSize == 0 ? std::max<size_t>(expected, 1) : pieceSize;
  for (size_t offset = 0; offset < expected; offset += step) {
    const size_t n = std::min(step, expected - offset);
    inflate.Read(out.data() + offset, static_cast<int32_t>(n));
  }
  return out;
}

inline Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// Data of the kinds the program compresses: text-like, smooth image rows, runs and noise.
inline Bytes MixedSample(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes;
  bytes.reserve(size);
  static const char* words[] = {"pixel ", "map ", "deflate ", "row ", "the ", "stream ", "\n", "0.125 "};
  while (bytes.size() < size) {
    switch (random() % 4) {
      case 0:
        for (int i = 0; i < 40; ++i)
          for (const char* w = words[random() % 8]; *w; ++w) bytes.push_back(static_cast<uint8_t>(*w));
        break;
      case 1: {
        int value = static_cast<int>(random() % 256);
        for (int i = 0; i < 300; ++i) {
          value = (value + static_cast<int>(random() % 5) - 2) & 255;
          bytes.push_back(static_cast<uint8_t>(value));
        }
        break;
      }
      case 2: bytes.insert(bytes.end(), random() % 600, static_cast<uint8_t>(random())); break;
      default:
        for (int i = 0; i < 200; ++i) bytes.push_back(static_cast<uint8_t>(random()));
    }
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace pixtrel::test
