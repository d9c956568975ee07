// Deflate streams: interoperation with zlib in both directions, the compressor's exact tokens,
// truncated and malformed input, and the position of the inner stream after the data.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "base/Exceptions.h"
#include "streams/BitStream.h"
#include "streams/DeflateMatchFinder.h"
#include "streams/DeflateTestHelpers.h"
#include "streams/StreamUtils.h"
#include "streams/ZlibOracle.h"

namespace pixtrel::test {
namespace {

Bytes LoadFixture(const std::string& name) {
  std::ifstream file(std::string(PIXTREL_TEST_DATA) + "/deflate/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct SampleKind {
  const char* name;
  Bytes data;
};

std::vector<SampleKind> Samples() {
  std::mt19937 random(7);
  Bytes noise(150000);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  return {{"mixed", MixedSample(300000, 1)},
          {"noise", noise},
          {"zeros", Bytes(200000, 0)},
          {"tiny", Text("ab")},
          {"empty", {}}};
}

TEST(DeflateTest, AllMethodsRoundTripThroughZlibAndOurDecoder) {
  for (const auto& sample : Samples()) {
    for (int method = 0; method <= 2; ++method) {
      for (size_t piece : {size_t{0}, size_t{777}}) {
        for (int effort : {TDeflateStream::kEffortGreedy, TDeflateStream::kEffortLazy}) {
          SCOPED_TRACE(std::string(sample.name) + " method " + std::to_string(method) + " piece " +
                       std::to_string(piece) + " effort " + std::to_string(effort));
          const Bytes compressed = DeflateOurs(sample.data, method, piece, WithEffort(effort));
          EXPECT_EQ(ZlibInflateRaw(compressed), sample.data);
          EXPECT_EQ(InflateOurs(compressed, sample.data.size()), sample.data);
          EXPECT_EQ(InflateOurs(compressed, sample.data.size(), true, 1000), sample.data);
        }
      }
    }
  }
}

TEST(DeflateTest, OutputDoesNotDependOnHowWritesAreSplit) {
  const Bytes data = MixedSample(100000, 3);
  for (int effort : {TDeflateStream::kEffortGreedy, TDeflateStream::kEffortLazy}) {
    SCOPED_TRACE(effort);
    const Bytes whole = DeflateOurs(data, 0, 0, WithEffort(effort));
    for (size_t piece : {1, 258, 259, 4099}) EXPECT_EQ(DeflateOurs(data, 0, piece, WithEffort(effort)), whole) << piece;
  }
}

TEST(DeflateTest, LazyEffortCodesNoisyImageResidualsSmallerThanGreedy) {
  // Filtered rows of a grainy photo: small differences around 0, where short matches found by
  // chance cost more than the literals they replace.
  std::mt19937 random(5);
  std::normal_distribution<double> grain(0.0, 3.0);
  Bytes residuals(300000);
  for (auto& b : residuals) b = static_cast<uint8_t>(std::lround(grain(random)));
  const size_t greedy = DeflateOurs(residuals).size();
  const Bytes lazy = DeflateOurs(residuals, 0, 0, WithEffort(TDeflateStream::kEffortLazy));
  EXPECT_LT(lazy.size(), greedy - greedy / 10);
  // Within 3% of zlib's best for such data (level 9, short matches filtered out).
  const size_t zlib = ZlibDeflateRaw(residuals, 9, Z_FILTERED).size();
  EXPECT_LT(lazy.size(), zlib + zlib * 3 / 100);
  EXPECT_EQ(ZlibInflateRaw(lazy), residuals);
}

TEST(DeflateTest, FlushAndSetMethodAtRandomPointsStayReadable) {
  const Bytes data = MixedSample(400000, 11);
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const Bytes compressed = DeflateOurs(data, 0, 1 + random() % 5000, [&](TDeflateStream& s, size_t) {
      switch (random() % 6) {
        case 0: s.Flush(); break;
        case 1: s.SetMethod(static_cast<int>(random() % 3)); break;
        default: break;
      }
    });
    EXPECT_EQ(ZlibInflateRaw(compressed), data);
    EXPECT_EQ(InflateOurs(compressed, data.size()), data);
  }
}

TEST(DeflateTest, LongStoredLookaheadThenHuffmanMethodStaysCorrect) {
  // 60000 bytes wait as stored lookahead; switching to a Huffman method must not let them
  // overwrite the history the match table points to.
  const Bytes data = MixedSample(200000, 5);
  const Bytes compressed = DeflateOurs(
      data, 2, 60000, [](TDeflateStream& s, size_t offset) { s.SetMethod(offset / 60000 % 2 == 0 ? 2 : 0); });
  EXPECT_EQ(ZlibInflateRaw(compressed), data);
}

TEST(DeflateTest, StoredDataAcrossTheWindowEndAndMatchesIntoIt) {
  // Stored blocks of 50000 and 30000 bytes: the second passes the end of the 64 KiB ring. Then
  // fixed blocks repeat a stretch of it, so back-references reach into the wrapped data.
  std::mt19937 random(4);
  Bytes data(80000);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  data.insert(data.end(), data.begin() + 60000, data.begin() + 70000);
  const Bytes compressed = DeflateOurs(data, 2, 10000, [](TDeflateStream& s, size_t offset) {
    if (offset == 50000 || offset == 80000) s.Flush();
    if (offset == 80000) s.SetMethod(TDeflateStream::kMethodFixed);
  });
  EXPECT_LT(compressed.size(), data.size() - 9000);  // the repeat was coded as matches
  EXPECT_EQ(InflateOurs(compressed, data.size()), data);
  EXPECT_EQ(InflateOurs(compressed, data.size(), true, 3000), data);
  EXPECT_EQ(ZlibInflateRaw(compressed), data);
}

TEST(DeflateTest, DecodesZlibStreamsOfEveryLevelStrategyAndFlush) {
  const Bytes data = MixedSample(120000, 21);
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  const std::pair<size_t, int> flushes[] = {{0, Z_NO_FLUSH}, {10007, Z_SYNC_FLUSH}, {30011, Z_FULL_FLUSH}};
  for (int level = 0; level <= 9; ++level) {
    for (int strategy : strategies) {
      for (const auto& [every, kind] : flushes) {
        SCOPED_TRACE(testing::Message() << "level " << level << " strategy " << strategy << " flush " << kind);
        const Bytes compressed = ZlibDeflateRaw(data, level, strategy, every, kind);
        EXPECT_EQ(InflateOurs(compressed, data.size()), data);
        if (level % 3 == 0) {
          EXPECT_EQ(InflateOurs(compressed, data.size(), true, 4096), data);
        }
      }
    }
  }
}

TEST(DeflateTest, DecodesDynamicBlockWithAllLiteralLengthCodes) {
  const Bytes raw = LoadFixture("hlit286.raw");
  const Bytes text = LoadFixture("hlit286.txt");
  ASSERT_EQ(((raw[0] >> 3) & 31) + 257, 286);
  EXPECT_EQ(InflateOurs(raw, text.size()), text);
  EXPECT_EQ(InflateOurs(raw, text.size(), true, 999), text);
}

TEST(DeflateTest, CompressorTokensAndEmptyStreams) {
  // 300 equal bytes and a flush: two literals, 258 at distance 2, 40 at distance 2.
  TMemStream out;
  {
    TDeflateStream deflate(out);
    deflate.SetMethod(TDeflateStream::kMethodFixed);
    const Bytes a(300, 'a');
    deflate.Write(a.data(), 300);
    deflate.Flush();
    deflate.Finish();
  }
  EXPECT_EQ(ReadAll(out), LoadFixture("fixed300.raw"));

  EXPECT_EQ(DeflateOurs({}, TDeflateStream::kMethodDynamic), LoadFixture("empty_dynamic.raw"));
  EXPECT_EQ(DeflateOurs({}, TDeflateStream::kMethodStored), (Bytes{0x01, 0x00, 0x00, 0xFF, 0xFF}));
  EXPECT_EQ(DeflateOurs(Text("abc"), TDeflateStream::kMethodStored),
            (Bytes{0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c'}));
}

TEST(DeflateTest, FlushMakesEverythingSoFarDecodable) {
  const Bytes data = MixedSample(5000, 2);
  TMemStream out;
  TDeflateStream deflate(out);
  deflate.Write(data.data(), static_cast<int32_t>(data.size()));
  deflate.Flush();
  // Only the last partial byte may still be held back.
  Bytes flushed = ReadAll(out);
  flushed.push_back(0);  // the held bits: the end-of-block code's tail, padded with zeros
  EXPECT_EQ(InflateOurs(flushed, data.size()), data);
  deflate.Finish();
}

// Reads Expected + 1 bytes without ExactTransfer: complete data ends with a short count,
// damaged data must raise.
void DecodeToEnd(const Bytes& compressed, size_t expected, bool buffered) {
  TMemBlockStream block(compressed.data(), static_cast<int32_t>(compressed.size()));
  TBufferedStream buffer(-1, 0, block);
  TBaseStream& source = buffered ? static_cast<TBaseStream&>(buffer) : block;
  TDeflateStream inflate(source);
  inflate.SetExactTransfer(false);
  Bytes out(expected + 1);
  const int32_t got = inflate.Read(out.data(), static_cast<int32_t>(out.size()));
  if (got != static_cast<int32_t>(expected)) throw std::runtime_error("wrong length");
}

TEST(DeflateTest, TruncationAtEveryOffsetRaises) {
  const Bytes data = MixedSample(3000, 9);
  const std::vector<Bytes> streams = {DeflateOurs(data, 0), DeflateOurs(data, 1), DeflateOurs(data, 2),
                                      ZlibDeflateRaw(data, 9, Z_DEFAULT_STRATEGY)};
  for (const Bytes& full : streams) {
    for (bool buffered : {false, true}) {
      DecodeToEnd(full, data.size(), buffered);
      for (size_t cut = 0; cut < full.size(); ++cut) {
        const Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(DecodeToEnd(part, data.size(), buffered), Exception) << "cut at " << cut;
      }
    }
  }
}

// Builds a raw stream bit by bit.
class StreamBuilder {
public:
  StreamBuilder() : out_(std::make_unique<TMemStream>()), bits_(std::make_unique<TBitStream>(*out_)) {}
  StreamBuilder& Bits(uint32_t value, int count) {
    bits_->WriteBits(value, count);
    return *this;
  }
  // A Huffman code, most significant bit first.
  StreamBuilder& Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) bits_->WriteBits((code >> i) & 1, 1);
    return *this;
  }
  Bytes Done() {
    bits_->Flush();
    return ReadAll(*out_);
  }

private:
  std::unique_ptr<TMemStream> out_;
  std::unique_ptr<TBitStream> bits_;
};

// A final dynamic block header with the given counts and code-length code lengths (in the
// order of the format).
StreamBuilder DynamicHeader(int hlit, int hdist, const std::vector<uint8_t>& codeLengthLengths) {
  StreamBuilder s;
  s.Bits(1, 1).Bits(2, 2).Bits(static_cast<uint32_t>(hlit - 257), 5).Bits(static_cast<uint32_t>(hdist - 1), 5);
  s.Bits(static_cast<uint32_t>(codeLengthLengths.size() - 4), 4);
  for (uint8_t l : codeLengthLengths) s.Bits(l, 3);
  return s;
}

std::string ErrorOf(const Bytes& compressed) {
  try {
    TMemBlockStream block(compressed.data(), static_cast<int32_t>(compressed.size()));
    TDeflateStream inflate(block);
    inflate.SetExactTransfer(false);
    Bytes out(1000);
    inflate.Read(out.data(), 1000);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "no error";
}

// Tokens of a fixed block: a literal (Length 0) or a match of 3 to 10 bytes at distance 9 to 12.
struct Token {
  char Literal;
  int Length;
  int Distance;
};

// A fixed block of the tokens closed by a flush, then the empty final block.
Bytes FixedBlocks(const std::vector<Token>& tokens) {
  StreamBuilder s;
  s.Bits(0, 1).Bits(1, 2);
  for (const Token& t : tokens) {
    if (t.Length == 0) {
      s.Code(0x30 + static_cast<uint8_t>(t.Literal), 8);
    } else {
      s.Code(static_cast<uint32_t>(t.Length - 2), 7);  // symbol 254 + length
      s.Code(6, 5).Bits(static_cast<uint32_t>(t.Distance - 9), 2);
    }
  }
  s.Code(0, 7);
  s.Bits(1, 1).Bits(1, 2).Code(0, 7);
  return s.Done();
}

TEST(DeflateTest, LazyEffortDefersAMatchWhenALongerOneStartsAtTheNextByte) {
  // At "abcdefgh" the history offers "abc" 12 back and "bcdefgh" 9 back from the next byte.
  const std::string text = "abcQbcdefghRabcdefgh";
  std::vector<Token> literals;
  for (char c : text.substr(0, 12)) literals.push_back({c, 0, 0});
  std::vector<Token> greedy = literals;
  greedy.insert(greedy.end(), {{0, 3, 12}, {0, 5, 9}});
  std::vector<Token> lazy = literals;
  lazy.insert(lazy.end(), {{'a', 0, 0}, {0, 7, 9}});
  for (int effort : {TDeflateStream::kEffortGreedy, TDeflateStream::kEffortLazy}) {
    TMemStream out;
    TDeflateStream deflate(out);
    deflate.SetMethod(TDeflateStream::kMethodFixed);
    deflate.SetEffort(effort);
    deflate.Write(text.data(), static_cast<int32_t>(text.size()));
    deflate.Flush();
    deflate.Finish();
    EXPECT_EQ(ReadAll(out), FixedBlocks(effort == TDeflateStream::kEffortLazy ? lazy : greedy)) << effort;
  }
}

TEST(DeflateTest, MalformedDataRaisesCompressedDataError) {
  // Code-length code lengths in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1 15:
  // 2 bits for 16, 17, 18 and 0 make the canonical code 0=00 16=01 17=10 18=11.
  const std::vector<uint8_t> fourCodes = {2, 2, 2, 2};
  struct Case {
    const char* name;
    Bytes data;
  };
  const Case cases[] = {
      {"block type 3", StreamBuilder().Bits(1, 1).Bits(3, 2).Done()},
      {"stored length complement", StreamBuilder().Bits(1, 1).Bits(0, 2).Bits(5, 16).Bits(5, 16).Done()},
      {"HLIT 287", DynamicHeader(287, 1, fourCodes).Done()},
      {"HDIST 31", DynamicHeader(257, 31, fourCodes).Done()},
      {"code 16 first", DynamicHeader(257, 1, fourCodes).Code(1, 2).Bits(0, 2).Done()},
      {"repeat past the end", DynamicHeader(257, 1, fourCodes).Code(3, 2).Bits(127, 7).Code(3, 2).Bits(127, 7).Done()},
      {"over-subscribed code-length code", DynamicHeader(257, 1, {1, 1, 1, 1}).Done()},
      {"incomplete code-length code", DynamicHeader(257, 1, {2, 2, 2, 0}).Done()},
      // 256 zeros (18: 138, 18: 118), then 0 for symbol 256 and 0 for the distance: no end code.
      {"no end-of-block code",
       DynamicHeader(257, 1, fourCodes).Code(3, 2).Bits(127, 7).Code(3, 2).Bits(107, 7).Code(0, 2).Code(0, 2).Done()},
      {"distance beyond the data",
       StreamBuilder().Bits(1, 1).Bits(1, 2).Code(0x30 + 'a', 8).Code(1, 7).Code(1, 5).Done()},
      {"distance symbol 30", StreamBuilder().Bits(1, 1).Bits(1, 2).Code(0x30 + 'a', 8).Code(1, 7).Code(30, 5).Done()},
      {"distance symbol 31", StreamBuilder().Bits(1, 1).Bits(1, 2).Code(0x30 + 'a', 8).Code(1, 7).Code(31, 5).Done()},
      {"literal/length symbol 286", StreamBuilder().Bits(1, 1).Bits(1, 2).Code(0xC6, 8).Done()},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.data), "Error in compressed data") << c.name;

  // Code-length code 0=00 2=01 17=10 18=11 (HCLEN 16); literal/length lengths: symbols 0 and
  // 256 get 2 bits, the rest 0: half the code space is unused.
  const std::vector<uint8_t> withTwo = {0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
  const Bytes incomplete = DynamicHeader(257, 1, withTwo)
                               .Code(1, 2)
                               .Code(3, 2)
                               .Bits(127, 7)
                               .Code(3, 2)
                               .Bits(106, 7)
                               .Code(1, 2)
                               .Code(0, 2)
                               .Done();
  EXPECT_EQ(ErrorOf(incomplete), "Error in compressed data");
}

TEST(DeflateTest, InnerStreamIsLeftJustAfterTheCompressedData) {
  const Bytes data = MixedSample(50000, 4);
  // Read buffer sizes: 0 = the memory block itself (seekable); 2 and 63 are read a byte at a
  // time; from 64 on the decoder reads in the buffer, which refills many times below 64 KiB.
  const int32_t bufferSizes[] = {0, 2, 63, 64, 100, 4096, -1};
  for (const Bytes& compressed :
       {DeflateOurs(data), DeflateOurs(data, 2), ZlibDeflateRaw(data, 6, Z_DEFAULT_STRATEGY)}) {
    Bytes withTrailer = compressed;
    for (char c : std::string("TRAILER")) withTrailer.push_back(static_cast<uint8_t>(c));
    for (int32_t bufferSize : bufferSizes) {
      SCOPED_TRACE("read buffer " + std::to_string(bufferSize));
      TMemBlockStream block(std::as_const(withTrailer).data(), static_cast<int32_t>(withTrailer.size()));
      TBufferedStream buffer(bufferSize == 0 ? 2 : bufferSize, 0, block);
      TBaseStream& source = bufferSize != 0 ? static_cast<TBaseStream&>(buffer) : block;
      Bytes out(data.size() + 1);
      {
        TDeflateStream inflate(source);
        EXPECT_EQ(inflate.Available(), static_cast<int32_t>(withTrailer.size()));
        ASSERT_EQ(inflate.Read(out.data(), 1000), 1000);
        // Input not used yet, counted once whatever was read ahead, plus at most one match
        // decoded beyond the bytes delivered; the first 1000 bytes used at most 2000 of input.
        const int32_t total = static_cast<int32_t>(withTrailer.size());
        EXPECT_LT(inflate.Available(), total + 258);
        EXPECT_GT(inflate.Available(), total - 2000);
        inflate.SetExactTransfer(false);
        ASSERT_EQ(inflate.Read(out.data() + 1000, static_cast<int32_t>(out.size() - 1000)),
                  static_cast<int32_t>(data.size() - 1000));
        EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
        EXPECT_EQ(inflate.Available(), 0);
        inflate.SetExactTransfer(true);
        EXPECT_THROW(inflate.Read(out.data(), 1), EInOutError);
      }
      char trailer[8] = {};
      source.SetExactTransfer(false);
      EXPECT_EQ(source.Read(trailer, 8), 7);
      EXPECT_STREQ(trailer, "TRAILER");
    }
  }
}

TEST(DeflateTest, FreeStreamChainWritesTheFinalBlockThroughABuffer) {
  const Bytes data = MixedSample(70000, 6);
  Bytes memory(100000, 0);
  auto* block = new TMemBlockStream(static_cast<void*>(memory.data()), static_cast<int32_t>(memory.size()));
  auto* buffered = new TBufferedStream(0, -1, *block);
  auto* deflate = new TDeflateStream(*buffered);
  deflate->Write(data.data(), static_cast<int32_t>(data.size()));
  FreeStreamChain(deflate);
  EXPECT_EQ(ZlibInflateRaw(memory), data);
}

TEST(DeflateTest, WrongDirectionRaises) {
  const Bytes compressed = DeflateOurs(Text("hello"));
  TMemBlockStream block(compressed.data(), static_cast<int32_t>(compressed.size()));
  TDeflateStream inflate(block);
  char c;
  EXPECT_THROW(inflate.Write("x", 1), EInOutError);
  inflate.Read(&c, 1);
  EXPECT_EQ(c, 'h');

  TMemStream out;
  TDeflateStream deflate(out);
  deflate.Write("x", 1);
  deflate.Finish();
  try {
    deflate.Write("y", 1);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Stream not open for write");
  }
}

TEST(DeflateTest, MatchesDoNotDependOnWherePositionsAreRebased) {
  // Positions are kept relative to a moving base so that streams beyond 2 GiB cannot overflow;
  // a finder rebased every 200 KiB must find exactly what an unrebased one finds.
  const Bytes data = MixedSample(1 << 20, 8);
  std::vector<uint8_t> window(kDeflateWindowSize + kDeflateWindowMirror);
  TDeflateMatchFinder plain;
  TDeflateMatchFinder rebased(200 * 1024);
  for (size_t i = 0; i + 300 < data.size(); ++i) {
    // Keep the window filled 300 bytes ahead of the position.
    for (size_t k = (i == 0 ? 0 : i + 299); k < i + 300; ++k) {
      window[k & 0xFFFF] = data[k];
      if ((k & 0xFFFF) < kDeflateWindowMirror) window[kDeflateWindowSize + (k & 0xFFFF)] = data[k];
    }
    const auto p = static_cast<uint16_t>(i);
    const TDeflateMatch a = plain.Search(window.data(), p, static_cast<int64_t>(i), 258);
    const TDeflateMatch b = rebased.Search(window.data(), p, static_cast<int64_t>(i), 258);
    ASSERT_EQ(a.Length, b.Length) << i;
    ASSERT_EQ(a.Distance, b.Distance) << i;
    if (i > 0) {
      plain.Insert(window.data(), p, static_cast<int64_t>(i));
      rebased.Insert(window.data(), p, static_cast<int64_t>(i));
    }
  }
}

}  // namespace
}  // namespace pixtrel::test
