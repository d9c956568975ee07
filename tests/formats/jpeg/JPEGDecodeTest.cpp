// Decoding: djpeg is the reference for full-size, scaled and greyscale output; damaged data
// must raise and never end the process.
#include <gtest/gtest.h>

#include <climits>

#include "base/Exceptions.h"
#include "formats/jpeg/JPEGDecompressor.h"
#include "formats/jpeg/JPEGTestSupport.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

using pixtrel::testing::ReadFileBytes;
using test::JPEGFixture;

// The scale must be set before the output size is read, because the size depends on the
// denominator. Rows are packed with no padding (stride = width * pixel size), so the result
// compares byte for byte with PNM pixels.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& file, int denominator, bool fast) {
  TJPEGDecompressor jpeg(file.data(), file.size());
  jpeg.SetScale(denominator, fast);
  std::vector<uint8_t> pixels(size_t(jpeg.OutputWidth()) * jpeg.OutputHeight() * jpeg.OutputPixelSize());
  jpeg.Decode(pixels.data(), ptrdiff_t(jpeg.OutputWidth()) * jpeg.OutputPixelSize());
  return pixels;
}

struct TReferenceCase {
  const char* jpeg;
  int denominator;
  bool fast;
  const char* reference;  // djpeg's output for the same settings
};

class JPEGReferenceDecode : public ::testing::TestWithParam<TReferenceCase> {};

TEST_P(JPEGReferenceDecode, EqualsDjpeg) {
  const TReferenceCase& c = GetParam();
  const std::vector<uint8_t> file = ReadFileBytes(JPEGFixture(c.jpeg));
  const test::TPnmImage reference = test::ReadPnmAsBgr(JPEGFixture(c.reference));
  TJPEGDecompressor jpeg(file.data(), file.size());
  jpeg.SetScale(c.denominator, c.fast);
  // The geometry is asserted first, so a size mismatch stops the test before the pixel comparison.
  ASSERT_EQ(jpeg.OutputWidth(), reference.width);
  ASSERT_EQ(jpeg.OutputHeight(), reference.height);
  ASSERT_EQ(jpeg.OutputPixelSize(), reference.channels);
  EXPECT_EQ(Decode(file, c.denominator, c.fast), reference.pixels);
}

INSTANTIATE_TEST_SUITE_P(Files, JPEGReferenceDecode,
                         ::testing::Values(TReferenceCase{"colour.jpg", 1, false, "colour.ppm"},
                                           TReferenceCase{"colour.jpg", 2, false, "colour_half.ppm"},
                                           TReferenceCase{"colour.jpg", 4, false, "colour_quarter.ppm"},
                                           TReferenceCase{"colour.jpg", 8, true, "colour_eighth.ppm"},
                                           TReferenceCase{"progressive.jpg", 1, false, "progressive.ppm"},
                                           TReferenceCase{"grey.jpg", 1, false, "grey.pgm"},
                                           TReferenceCase{"cmyk.jpg", 1, false, "cmyk.ppm"}));

// In the first case, 1/2 gives 2000 x 1500, which covers 1000 x 1000. The 61 x 45 case takes 1/4
// because 1/8 gives only 8 x 6. One pixel less per side than the 2000 case already forces full
// size.
TEST(JPEGScale, SmallestScaleThatStillCoversTheMaximum) {
  struct {
    int32_t width, height, max_width, max_height, denominator;
  } cases[] = {
      {4000, 3000, 1000, 1000, 2},  // 1/4 would give 1000 x 750, below the maximum height
      {4000, 3000, INT32_MAX, INT32_MAX, 1},
      {4000, 3000, 100, 100, 8},  // never below 1/8
      {61, 45, 10, 10, 4},        // sizes round up as libjpeg's do: 1/4 is 16 x 12
      {2000, 2000, 1000, 1000, 2},
      {1999, 1999, 1000, 1000, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JPEGChooseScaleDenominator(c.width, c.height, c.max_width, c.max_height), c.denominator)
        << c.width << "x" << c.height << " max " << c.max_width << "x" << c.max_height;
}

// Only EJPEG is caught, so any other exception escapes and fails the test; the message must begin
// with "JPEG error".
void ExpectJPEGError(const std::vector<uint8_t>& file, const std::string& what) {
  try {
    Decode(file, 1, false);
    ADD_FAILURE() << what << ": no error";
  } catch (const EJPEG& e) {
    // rfind(prefix, 0) can only match at position 0, so it returns 0 exactly when the message
    // starts with the prefix.
    EXPECT_EQ(e.Message().rfind("JPEG error", 0), 0u) << what << ": " << e.Message();
  }
}

TEST(JPEGDamage, TruncatedFilesRaise) {
  const std::vector<uint8_t> file = ReadFileBytes(JPEGFixture("colour.jpg"));
  // Cuts range from an empty input to 40 bytes short of the end; the 300-byte cut needs colour.jpg
  // to be longer than that.
  for (size_t length : {size_t(0), size_t(2), size_t(20), size_t(300), file.size() / 2, file.size() - 40}) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + ptrdiff_t(length));
    ExpectJPEGError(cut, "cut at " + std::to_string(length));
  }
  // Only the end marker missing: every row is there, and the image is the whole one.
  const std::vector<uint8_t> withoutEnd(file.begin(), file.end() - 2);
  EXPECT_EQ(Decode(withoutEnd, 1, false), Decode(file, 1, false));

  // A progressive file cut anywhere, also between two scans, is refused.
  const std::vector<uint8_t> progressive = ReadFileBytes(JPEGFixture("progressive.jpg"));
  // Lengths stop at size - 2, so the longest cut is the file without its end marker. Unlike the
  // baseline file above, a progressive file that lacks only that marker must still raise.
  for (size_t length = 0; length + 1 < progressive.size(); ++length) {
    const std::vector<uint8_t> cut(progressive.begin(), progressive.begin() + ptrdiff_t(length));
    EXPECT_THROW(Decode(cut, 1, false), EJPEG) << "progressive cut at " << length;
  }
}

// Returns the offset of the first FF followed by marker, at or after from, or npos. It does not
// skip over segments, so it takes the first such byte pair wherever it lies.
size_t FindMarker(const std::vector<uint8_t>& file, uint8_t marker, size_t from = 0) {
  for (size_t i = from; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == marker) return i;
  return std::string::npos;
}

TEST(JPEGDamage, CorruptFilesRaise) {
  const std::vector<uint8_t> file = ReadFileBytes(JPEGFixture("colour.jpg"));
  const size_t sof = FindMarker(file, 0xC0);
  const size_t sos = FindMarker(file, 0xDA);
  const size_t dht = FindMarker(file, 0xC4);
  ASSERT_NE(sof, std::string::npos);
  ASSERT_NE(sos, std::string::npos);

  std::vector<uint8_t> notJpeg(file);
  notJpeg[0] = 'B';
  ExpectJPEGError(notJpeg, "no start marker");

  std::vector<uint8_t> zeroHeight(file);
  // In a baseline frame header the height is the big-endian pair at marker + 5 and + 6, after the
  // 2-byte marker, the 2-byte length and the precision byte.
  zeroHeight[sof + 5] = zeroHeight[sof + 6] = 0;
  ExpectJPEGError(zeroHeight, "height 0");

  std::vector<uint8_t> badTable(file);
  // After the marker, the 2-byte length and the class/id byte, bytes dht + 5 to dht + 20 are the
  // 16 code-length counts.
  for (size_t i = dht + 5; i < dht + 21; ++i) badTable[i] = 0xFF;  // code counts overflow
  ExpectJPEGError(badTable, "bad Huffman table");

  std::vector<uint8_t> endInScan(file);  // an end marker in the middle of the scan data
  const size_t middle = sos + (file.size() - sos) / 2;
  endInScan[middle] = 0xFF;
  endInScan[middle + 1] = 0xD9;
  ExpectJPEGError(endInScan, "end of image inside the scan");
}

// The end of the entropy-coded data that follows the scan header at Sos.
size_t ScanEnd(const std::vector<uint8_t>& file, size_t sos) {
  // Skips the 2-byte marker and the header length, a big-endian value at sos + 2 that counts its
  // own two bytes. It then advances to the next FF that is followed by neither 00 (stuffing) nor
  // D0 to D7 (restart markers).
  size_t i = sos + 2 + (size_t(file[sos + 2]) << 8 | file[sos + 3]);
  while (i + 1 < file.size() && !(file[i] == 0xFF && file[i + 1] != 0 && (file[i + 1] < 0xD0 || file[i + 1] > 0xD7)))
    ++i;
  return i;
}

TEST(JPEGDamage, EndlessProgressiveScansAreCut) {
  const std::vector<uint8_t> file = ReadFileBytes(JPEGFixture("dcfirst.jpg"));
  const size_t sos = FindMarker(file, 0xDA);
  const size_t end = ScanEnd(file, sos);
  // repeated keeps everything up to the end of the first scan; dcScan is that scan from its marker
  // to its end.
  std::vector<uint8_t> repeated(file.begin(), file.begin() + ptrdiff_t(end));
  const std::vector<uint8_t> dcScan(file.begin() + ptrdiff_t(sos), file.begin() + ptrdiff_t(end));
  // A few repetitions are legal and decode; past the limit the file is refused.
  for (int i = 0; i < 10; ++i) repeated.insert(repeated.end(), dcScan.begin(), dcScan.end());
  std::vector<uint8_t> few(repeated);
  few.insert(few.end(), file.begin() + ptrdiff_t(end), file.end());
  EXPECT_NO_THROW(Decode(few, 1, false));

  // Adding kMaxJPEGScans more copies pushes the scan count past the limit, and the error message
  // must mention scans.
  for (int i = 0; i < kMaxJPEGScans; ++i) repeated.insert(repeated.end(), dcScan.begin(), dcScan.end());
  repeated.insert(repeated.end(), file.begin() + ptrdiff_t(end), file.end());
  try {
    Decode(repeated, 1, false);
    ADD_FAILURE() << "no error";
  } catch (const EJPEG& e) {
    EXPECT_NE(e.Message().find("scans"), std::string::npos) << e.Message();
  }
}

}  // namespace
}  // namespace pixtrel
