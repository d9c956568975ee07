// CRC-32 and Adler-32 against the standard check values and zlib on random buffers.
#include <gtest/gtest.h>

#include <random>

#include "streams/Adler32.h"
#include "streams/CRC32Stream.h"
#include "streams/DeflateTestHelpers.h"
#include "streams/ZlibOracle.h"

namespace pixtrel::test {
namespace {

TEST(ChecksumTest, StandardCheckValues) {
  const char* digits = "123456789";
  EXPECT_EQ(CRC32Of(digits, 9), 0xCBF43926u);
  TAdler32 adler;
  AdlerInit(adler);
  AdlerUpdate(adler, digits, 9);
  EXPECT_EQ(AdlerChecksum(adler), 0x091E01DEu);
  // Stored in memory order, AdlerValue gives the big-endian trailer.
  const uint32_t value = AdlerValue(adler);
  // The bytes are viewed in memory order, so the check does not depend on the host's byte order.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  EXPECT_EQ((Bytes{bytes[0], bytes[1], bytes[2], bytes[3]}), (Bytes{0x09, 0x1E, 0x01, 0xDE}));
}

TEST(ChecksumTest, EqualZlibOnRandomBuffersAndSplits) {
  // The sizes straddle 5552, the longest run zlib sums before it must reduce the Adler sums modulo
  // 65521.
  for (size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{63}, size_t{64}, size_t{79}, size_t{80},
                      size_t{127}, size_t{5551}, size_t{5552}, size_t{5553}, size_t{100003}}) {
    // The seed is the size, so each size gets its own data, and the data is the same on every run.
    const Bytes data = RandomBytes(size, static_cast<uint32_t>(size));
    const uint32_t zlibCRC = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(size)));
    const uint32_t zlibAdler = static_cast<uint32_t>(adler32(1, data.data(), static_cast<uInt>(size)));
    EXPECT_EQ(CRC32Of(data.data(), size), zlibCRC) << size;
    // CRC32Of starts from kCRC32Preset and complements the result, just like the portable update.
    EXPECT_EQ(~CRC32UpdatePortable(kCRC32Preset, data.data(), size), zlibCRC) << size;

    TAdler32 whole;
    AdlerInit(whole);
    AdlerUpdate(whole, data.data(), size);
    EXPECT_EQ(AdlerChecksum(whole), zlibAdler) << size;

    // In uneven pieces, and byte by byte (the checksums must not depend on the split).
    TAdler32 pieces;
    AdlerInit(pieces);
    TAdler32 single;
    AdlerInit(single);
    uint32_t crc = kCRC32Preset;
    // The piece sizes grow 1, 4, 13, 40, 121, 364 and then wrap to 92, so the splits fall at
    // uneven offsets.
    for (size_t offset = 0, step = 1; offset < size; offset += step, step = step * 3 % 1001 + 1) {
      // The last piece is cut down to the bytes that remain.
      const size_t n = std::min(step, size - offset);
      AdlerUpdate(pieces, data.data() + offset, n);
      crc = CRC32Update(crc, data.data() + offset, n);
    }
    for (uint8_t b : data) AdlerUpdateByte(single, b);
    EXPECT_EQ(AdlerChecksum(pieces), zlibAdler) << size;
    EXPECT_EQ(AdlerChecksum(single), zlibAdler) << size;
    // The running CRC starts from the preset and is complemented only once, after the last piece.
    EXPECT_EQ(~crc, zlibCRC) << size;
  }
  // All-0xFF input drives both Adler sums through their reduction fastest.
  const Bytes ones(300000, 0xFF);
  TAdler32 adler;
  AdlerInit(adler);
  AdlerUpdate(adler, ones.data(), ones.size());
  EXPECT_EQ(AdlerChecksum(adler), static_cast<uint32_t>(adler32(1, ones.data(), static_cast<uInt>(ones.size()))));
}

TEST(ChecksumTest, CRCStreamSumsWhatPassesInEitherDirection) {
  const Bytes data = RandomBytes(10000, 5);
  TMemStream store;
  TCRC32Stream writer(store);
  writer.Write(data.data(), 4000);
  writer.Write(data.data() + 4000, 6000);
  EXPECT_EQ(writer.CRC(), CRC32Of(data.data(), data.size()));
  writer.ResetCRC();
  // ResetCRC makes CRC report 0, as for no data.
  EXPECT_EQ(writer.CRC(), 0u);

  store.Seek(0);
  TCRC32Stream reader(store);
  // With exactness off, asking for more than the store holds returns a short count instead of
  // raising.
  reader.SetExactTransfer(false);
  Bytes back(20000);
  EXPECT_EQ(reader.Read(back.data(), 20000), 10000);  // only the bytes actually read count
  EXPECT_EQ(reader.CRC(), CRC32Of(data.data(), data.size()));
}

}  // namespace
}  // namespace pixtrel::test
