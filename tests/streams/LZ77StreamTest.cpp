// The LZ77 nibble stream: exact tokens of small inputs, agreement with an independent decoder,
// piecewise reading, and the end of the data.
#include <gtest/gtest.h>

#include <random>

#include "base/Exceptions.h"
#include "streams/DeflateTestHelpers.h"
#include "streams/LZ77Stream.h"

namespace pixtrel::test {
namespace {

Bytes Compress(const Bytes& data) {
  TMemStream out;
  TLZ77Stream lz(out);
  if (!data.empty()) lz.Write(data.data(), static_cast<int32_t>(data.size()));
  lz.Finish();
  return ReadAll(out);
}

Bytes Expand(const Bytes& compressed, size_t size, size_t piece) {
  TMemBlockStream block(compressed.data(), static_cast<int32_t>(compressed.size()));
  TLZ77Stream lz(block);
  Bytes out(size);
  for (size_t offset = 0; offset < size; offset += piece) {
    const auto n = static_cast<int32_t>(std::min(piece, size - offset));
    EXPECT_EQ(lz.Read(out.data() + offset, n), n);
  }
  return out;
}

// Written from the format description alone: nibbles low first, a 256-byte zero ring, bytes
// stored at ++position, matches copied from the ring as it was before the token.
Bytes ReferenceExpand(const Bytes& compressed, size_t size) {
  size_t nibble = 0;  // index of the next 4-bit value
  auto get4 = [&]() -> int {
    const uint8_t byte = compressed.at(nibble / 2);
    const int value = nibble % 2 == 0 ? byte & 15 : byte >> 4;
    ++nibble;
    return value;
  };
  auto get8 = [&]() { return get4() | (get4() << 4); };
  uint8_t ring[256] = {};
  uint8_t position = 0;
  Bytes out;
  while (out.size() < size) {
    const int token = get8();
    Bytes piece;
    if ((token & 15) == 0) {
      for (int k = 0; k <= token >> 4; ++k) piece.push_back(static_cast<uint8_t>(get8()));
    } else {
      const int start = ((token >> 4) << 4) | get4();
      for (int k = 0; k <= (token & 15); ++k) piece.push_back(ring[(start + k) & 255]);
    }
    for (uint8_t b : piece) {
      ring[++position] = b;
      out.push_back(b);
    }
  }
  out.resize(size);
  return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(CompLZ77Test, TokensOfSmallInputs) {
  // Literal run "abc", 3 bytes from ring position 1, 2 bytes from 1, literal run "c".
  const Bytes abc = Compress(Text("abcabcabc"));
  EXPECT_EQ(abc, (Bytes{0x20, 'a', 'b', 'c', 0x02, 0x11, 0x10, 0x00, 'c'}));
  EXPECT_EQ(Expand(abc, 9, 9), Text("abcabcabc"));

  const Bytes zeros = Compress(Bytes(17, 0));
  ASSERT_FALSE(zeros.empty());
  EXPECT_NE(zeros[0] & 15, 0);  // a match into the zero-filled window
  EXPECT_EQ(Expand(zeros, 17, 17), Bytes(17, 0));

  Bytes sixteen;
  for (int i = 1; i <= 16; ++i) sixteen.push_back(static_cast<uint8_t>(i * 13));
  const Bytes run = Compress(sixteen);
  EXPECT_EQ(run[0], 0xF0);
  EXPECT_EQ(Bytes(run.begin() + 1, run.begin() + 17), sixteen);

  EXPECT_TRUE(Compress({}).empty());
}

TEST(CompLZ77Test, IndependentDecoderAgrees) {
  std::mt19937 random(3);
  Bytes noise(5000);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  Bytes repetitive;
  for (int i = 0; i < 4000; ++i) repetitive.push_back(static_cast<uint8_t>("wxyz0123"[i % 8] + (i / 700)));
  const Bytes samples[] = {noise, Bytes(3000, 0), repetitive, MixedSample(20000, 17), Text("a")};
  for (const Bytes& data : samples) {
    const Bytes compressed = Compress(data);
    EXPECT_EQ(ReferenceExpand(compressed, data.size()), data);
    EXPECT_EQ(Expand(compressed, data.size(), data.size()), data);
    EXPECT_EQ(Expand(compressed, data.size(), 1), data);
    EXPECT_EQ(Expand(compressed, data.size(), 7), data);
  }
}

TEST(CompLZ77Test, EndOfDataAndWrongDirection) {
  const Bytes data = MixedSample(2000, 8);
  const Bytes compressed = Compress(data);
  {
    // No byte for the next token: the read ends with what was stored.
    TMemBlockStream block(compressed.data(), static_cast<int32_t>(compressed.size()));
    TLZ77Stream lz(block);
    lz.SetExactTransfer(false);
    Bytes out(data.size() + 100);
    EXPECT_EQ(lz.Read(out.data(), static_cast<int32_t>(out.size())), static_cast<int32_t>(data.size()));
    out.resize(data.size());
    EXPECT_EQ(out, data);
    lz.SetExactTransfer(true);
    EXPECT_THROW(lz.Read(out.data(), 1), EInOutError);
    EXPECT_THROW(lz.Write("x", 1), EInOutError);
  }
  // Cut inside the data: asking for everything raises, never hangs.
  for (size_t cut = 0; cut + 1 < compressed.size(); cut += 37) {
    const Bytes part(compressed.begin(), compressed.begin() + static_cast<std::ptrdiff_t>(cut));
    TMemBlockStream block(part.data(), static_cast<int32_t>(part.size()));
    TLZ77Stream lz(block);
    Bytes out(data.size());
    EXPECT_THROW(lz.Read(out.data(), static_cast<int32_t>(out.size())), EInOutError) << cut;
  }
  TMemStream out;
  TLZ77Stream writer(out);
  char c;
  try {
    writer.Read(&c, 1);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Cannot read from stream");
  }
}

}  // namespace
}  // namespace pixtrel::test
