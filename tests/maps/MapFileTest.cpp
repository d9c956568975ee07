/*
 * Checks map file reading and writing in the MAP, MAT and text formats, against fixtures made by
 * outside tools and against hand-built byte streams. A MAP header is 'MAP', four little-endian
 * 32-bit fields (version, type, width, height), then one byte each for plane count and
 * compression, as the header lambda in BadHeadersAndShortData builds it; with compression 1 the
 * planes follow as a raw deflate stream. Round trips compare element bytes with memcmp so that NaN
 * and signed zeros count. Text tests pin the parsing rules and the 23-character written form, and
 * the last test covers format choice by file name and refused saves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "maps/MapFile.h"
#include "maps/MapFileFormat.h"
#include "maps/MapTestSupport.h"
#include "maps/MapTextFile.h"
#include "streams/LZ77Stream.h"
#include "streams/MemStream.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
namespace fs = std::filesystem;

// The macro PIXTREL_TEST_DATA gives the root of the test data.
fs::path Fixture(const std::string& name) { return fs::path(PIXTREL_TEST_DATA) / "maps" / name; }

// The values make_fixtures.py writes.
double FixtureReal(int32_t x, int32_t y, bool fraction) { return (37 * x + 11 * y) % 200 + (fraction ? 0.25 : 0); }
// Quarters and halves are exact in binary, so fixture values compare with plain equality for every
// element type.
double FixtureImaginary(int32_t x, int32_t y, bool fraction) { return (5 * x + 29 * y) % 150 + (fraction ? 0.5 : 0); }

std::vector<uint8_t> StreamBytes(TMemStream& stream) {
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  // Rewinds first, since writing leaves the position at the end, then reads the whole stream.
  stream.Seek(0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

TEST(MapFile, PythonWrittenFilesOfEveryTypeAndPlaneCount) {
  const struct {
    const char* name;
    bool fraction;
    bool twoPlanes;
  } cases[] = {
      {"type1_planes1.map", false, false},  {"type1_planes2.map", false, true},  {"type2_planes1.map", false, false},
      {"type2_planes2.map", false, true},   {"type64_planes1.map", true, false}, {"type64_planes2.map", true, true},
      {"type128_planes1.map", true, false}, {"type128_planes2.map", true, true}, {"stored_planes2.map", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TComplexMap map;
    // Files named type1 and type2 hold whole values, the others quarter and half fractions;
    // one-plane files must load with imaginary parts 0.
    map.LoadFromFile(Fixture(c.name).string());
    ASSERT_EQ(map.Width(), 5);
    ASSERT_EQ(map.Height(), 3);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(map.ElementAt(x, y).re, FixtureReal(x, y, c.fraction));
        EXPECT_EQ(map.ElementAt(x, y).im, c.twoPlanes ? FixtureImaginary(x, y, c.fraction) : 0.0);
      }
  }
}

TEST(MapFile, HeaderOfARealMapAndRoundTrips) {
  TFloatMap pair = testing::FloatMapOf(2, 1, {1.5, 0});
  TMemStream stream;
  pair.SaveToStream(stream);
  const std::vector<uint8_t> bytes = StreamBytes(stream);
  // Version 1, type 128, width 2, height 1, one plane, compression 1.
  const uint8_t header[21] = {'M', 'A', 'P', 1, 0, 0, 0, 0x80, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 1};
  ASSERT_GE(bytes.size(), 21u);
  EXPECT_EQ(std::memcmp(bytes.data(), header, 21), 0);

  TComplexMap complex = testing::RandomComplexMap(33, 17, 4);
  // A NaN and a negative zero, which memcmp tells apart where EXPECT_EQ on doubles could not.
  complex.ElementAt(3, 3) = {std::numeric_limits<double>::quiet_NaN(), -0.0};
  TMemStream complexStream;
  complex.SaveToStream(complexStream);
  complexStream.Seek(0);
  TComplexMap loaded;
  loaded.LoadFromStream(complexStream);
  ASSERT_EQ(loaded.Size(), complex.Size());
  EXPECT_EQ(std::memcmp(loaded.Elements(), complex.Elements(), static_cast<size_t>(complex.Size())), 0);
}

// Noisy doubles hardly shrink: their blocks are stored now. A file of the same values from the
// writer before that (every block dynamic Huffman, made by make_old_writer_map.sh) still loads.
TEST(MapFile, NoisyDoublesAreStoredAndOldWriterFilesStillLoad) {
  std::ifstream text(Fixture("old_writer_noise.txt"));
  std::vector<double> values;
  for (std::string token; text >> token;) values.push_back(std::strtod(token.c_str(), nullptr));
  // The text holds one value per element of the old 48 x 32 file.
  ASSERT_EQ(values.size(), 48u * 32u);

  TComplexMap old;
  old.LoadFromFile(Fixture("old_writer_noise.map").string());
  ASSERT_EQ(old.Width(), 48);
  ASSERT_EQ(old.Height(), 32);
  for (int32_t i = 0; i < old.Count(); ++i) ASSERT_EQ(old.Elements()[i].re, values[static_cast<size_t>(i)]) << i;
  // Byte 21 is the first deflate block header; bits 1-2 set to 10 mean dynamic Huffman.
  EXPECT_EQ(testing::ReadFileBytes(Fixture("old_writer_noise.map"))[21] & 6, 4);  // a dynamic block

  TMemStream stream;
  old.SaveToStream(stream);
  const std::vector<uint8_t> bytes = StreamBytes(stream);
  // Bit 0 is the final-block flag and bits 1-2 set to 00 mean a stored block.
  EXPECT_EQ(bytes[21] & 7, 1);  // one final stored block of all 12,288 bytes
  // 21 header bytes, the stored block's 5 header bytes (flag byte, LEN and NLEN), then one plane
  // of 1536 doubles at 8 bytes each.
  EXPECT_EQ(bytes.size(), 21u + 5u + 48u * 32u * 8u);
  stream.Seek(0);
  TComplexMap loaded;
  loaded.LoadFromStream(stream);
  ASSERT_EQ(loaded.Size(), old.Size());
  EXPECT_EQ(std::memcmp(loaded.Elements(), old.Elements(), static_cast<size_t>(old.Size())), 0);
}

// Compression 2: the planes through the LZ77 nibble stream (our writers use deflate only).
TEST(MapFile, LZ77CompressedPlanesLoad) {
  TMemStream stream;
  // Type 2, 3 x 2, two planes, compression 2.
  const uint8_t header[21] = {'M', 'A', 'P', 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 2, 2};
  stream.Write(header, 21);
  {
    TLZ77Stream packer(stream);
    // Twelve 16-bit values: the real plane's six come first, then the imaginary plane's six, each
    // row by row.
    const uint16_t values[12] = {1, 2, 3, 4, 5, 6, 65535, 0, 7, 7, 7, 7};
    packer.Write(values, sizeof values);
    // Finish flushes the packer before the stream is rewound.
    packer.Finish();
  }
  stream.Seek(0);
  TComplexMap map;
  map.LoadFromStream(stream);
  ASSERT_EQ(map.Width(), 3);
  ASSERT_EQ(map.Height(), 2);
  // Element (2, 1) is index 5 of each plane, 6 in the real plane and 7 in the imaginary one; index
  // 0 of the imaginary plane is 65535.
  EXPECT_EQ(map.ElementAt(2, 1).re, 6.0);
  EXPECT_EQ(map.ElementAt(0, 0).im, 65535.0);
  EXPECT_EQ(map.ElementAt(2, 1).im, 7.0);
}

TEST(MapFile, BadHeadersAndShortData) {
  // Builds a MAP header with each 32-bit field written low byte first.
  auto header = [](int32_t version, int32_t type, int32_t width, int32_t height, uint8_t planes, uint8_t compression) {
    std::vector<uint8_t> bytes = {'M', 'A', 'P'};
    for (const int32_t v : {version, type, width, height})
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    bytes.push_back(planes);
    bytes.push_back(compression);
    return bytes;
  };
  // Version 2, zero planes, width 0, height -2 and compression 7 fail as file format, type 3 as
  // pixel format; a 2 x 1 header with compression 0 and no data runs out; 50000 x 50000, 2.5e9
  // elements, is refused before any data is read; four bytes are shorter than a header; and the
  // magic must read MAP in order.
  const struct {
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {header(2, 128, 1, 1, 1, 0), "Unsupported file format"},
      {header(1, 128, 1, 1, 0, 0), "Unsupported file format"},
      {header(1, 3, 1, 1, 1, 0), "Unsupported pixel format"},
      {header(1, 128, 0, 1, 1, 0), "Unsupported file format"},
      {header(1, 128, 4, -2, 1, 0), "Unsupported file format"},
      {header(1, 128, 1, 1, 1, 7), "Unsupported file format"},
      {header(1, 128, 2, 1, 1, 0), "Read less than expected"},
      {header(1, 128, 50000, 50000, 2, 1), "Out of memory"},
      {header(1, 1, 0x5F350005, 0x4E503ACC, 1, 1), "Out of memory"},  // 64-bit product overflows
      {{'M', 'A', 'P', 1}, "Read less than expected"},
      {{'P', 'A', 'M', 1, 0, 0, 0, 128, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}, "Unsupported file format"},
  };
  for (const auto& c : cases) {
    // The target starts non-empty; only the message is checked.
    TComplexMap map(2, 2);
    EXPECT_EQ(MessageOf([&] { LoadMapFromBytes(c.bytes, map); }), c.message);
  }
  // A deflate stream that breaks off: the decompressor's error.
  std::vector<uint8_t> broken = header(1, 128, 2, 1, 1, 1);
  // Only a non-empty message is required, whatever the decompressor reports.
  broken.push_back(0xFF);
  TComplexMap map;
  EXPECT_NE(MessageOf([&] { LoadMapFromBytes(broken, map); }), "");
}

TEST(MatFile, ScipyFilesLoadColumnMajor) {
  for (const bool isDouble : {true, false}) {
    TComplexMap map;
    // MAT files store matrices column by column, yet the map must come out 5 wide and 3 high with
    // FixtureReal at (x, y); the uint8 fixture holds whole values.
    map.LoadFromFile(Fixture(isDouble ? "double_3x5.mat" : "uint8_3x5.mat").string());
    ASSERT_EQ(map.Width(), 5);
    ASSERT_EQ(map.Height(), 3);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(map.ElementAt(x, y).re, FixtureReal(x, y, isDouble));
        EXPECT_EQ(map.ElementAt(x, y).im, 0.0);
      }
  }
}

TEST(MatFile, SizesAndTypesAreChecked) {
  const std::vector<uint8_t> original = testing::ReadFileBytes(Fixture("double_3x5.mat"));
  auto patched = [&](size_t offset, int32_t value) {
    std::vector<uint8_t> bytes = original;
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  // Each case patches one 32-bit field of a valid file at a fixed offset, sets the fields at 160
  // and 164 both to -1, or cuts the file to 100 bytes, and expects the reader's message.
  const struct {
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {patched(160, -1), "Unsupported file format"},
      {[&] {
         auto b = patched(160, -1);
         std::memcpy(b.data() + 164, b.data() + 160, 4);
         return b;
       }(),
       "Unsupported file format"},
      {patched(164, 0), "Unsupported file format"},
      {patched(160, 20971521), "Unsupported pixel format"},
      {patched(176, 7), "Unsupported pixel format"},
      {patched(164, 6), "Read less than expected"},
      {std::vector<uint8_t>(original.begin(), original.begin() + 100), "Read less than expected"},
  };
  for (const auto& c : cases) {
    TMemStream stream;
    stream.Write(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    stream.Seek(0);
    TComplexMap map;
    // LoadFromStream reads the format set on the map; a stream has no file name to choose by.
    map.SetFileFormat(kMapFormatMatlab);
    EXPECT_EQ(MessageOf([&] { map.LoadFromStream(stream); }), c.message);
  }
}

TFloatMap LoadText(const std::string& text) {
  TMemStream stream;
  stream.Write(text.data(), static_cast<int32_t>(text.size()));
  stream.Seek(0);
  TFloatMap map;
  map.SetFileFormat(kMapFormatText);
  map.LoadFromStream(stream);
  return map;
}

TEST(MapText, ReadingRulesAndMessages) {
  // CRLF endings are accepted, the blank line is skipped, and space, comma and semicolon all
  // separate values.
  const TFloatMap mixed = LoadText("1 2 3\r\n\r\n4,5;6\r\n");
  ASSERT_EQ(mixed.Width(), 3);
  ASSERT_EQ(mixed.Height(), 2);
  EXPECT_EQ(mixed.ElementAt(2, 1), 6.0);
  // A leading empty line and a tab are skipped, a run of separators counts as one, and NAN, INF,
  // -INF and a leading + all parse: five values.
  const TFloatMap special = LoadText("\n\t-1.5e-3 ;; NAN, INF -INF +2\n");
  EXPECT_EQ(special.ElementAt(0, 0), -1.5e-3);
  EXPECT_TRUE(std::isnan(special.ElementAt(1, 0)));
  EXPECT_EQ(special.ElementAt(3, 0), -INFINITY);
  EXPECT_EQ(special.ElementAt(4, 0), 2.0);

  const struct {
    const char* text;
    const char* message;
  } errors[] = {
      {"1 2 3\n4 5 6 7\n", "The number of elements in line 2 is different from that in the first line"},
      {"1 2\n\n3 4\n5\n", "The number of elements in line 3 is different from that in the first line"},
      {"1 2\n3 x4\n", "Invalid number format: x4"},
      {"1,5 2\n", ""},  // a comma always separates: 3 values, no error
      {" ,; \n1\n", "Invalid text format"},
      {"", "Invalid text format"},
      {"1 2\n3 4.5.6\n", "Invalid number format: 4.5.6"},
  };
  // Each text must throw with the given message, or not throw where the message is empty.
  for (const auto& e : errors)
    EXPECT_EQ(MessageOf<EUnsupportedFileFormat>([&] { LoadText(e.text); }), e.message) << e.text;
}

TEST(MapText, WrittenFormsAndExactRoundTrip) {
  // Every value takes 23 characters: fixed form with 15 decimals, or, for 1e-5 and -2.5e7, a
  // mantissa with 14 decimals and a signed four-digit exponent.
  EXPECT_EQ(FormatMapTextValue(0.5), "      0.500000000000000");
  EXPECT_EQ(FormatMapTextValue(0), "      0.000000000000000");
  EXPECT_EQ(FormatMapTextValue(1e-5), " 1.00000000000000E-0005");
  EXPECT_EQ(FormatMapTextValue(-2.5e7), "-2.50000000000000E+0007");
  // 999999.99 keeps fixed form and shows the digits of the double nearest to it.
  EXPECT_EQ(FormatMapTextValue(999999.99), " 999999.989999999990687");
  // Infinities are right-aligned in the same width.
  EXPECT_EQ(FormatMapTextValue(-INFINITY), "                   -INF");
  EXPECT_EQ(FormatMapTextValue(NAN).size(), 23u);

  // Values that survive 15 decimals or 15 significant digits come back exactly.
  TFloatMap map = testing::FloatMapOf(3, 2, {0.5, -1e-5, 1234.25, 3e300, -0.125, INFINITY});
  TMemStream stream;
  map.SetFileFormat(kMapFormatText);
  map.SaveToStream(stream);
  const std::vector<uint8_t> bytes = StreamBytes(stream);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // Three 23-character values with a one-character separator between each pair put '\r' at 71 and
  // '\n' at 72.
  EXPECT_EQ(text.find('\n'), 3 * 23 + 2 + 1u);
  const TFloatMap back = LoadText(text);
  ASSERT_EQ(back.Count(), 6);
  // 3e300 goes through the exponent form and INFINITY through INF, and both read back equal.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(back.Elements()[i], map.Elements()[i]) << i;
}

TEST(MapText, NumpyWrittenCsvLoads) {
  TFloatMap map;
  // The values (x - 3y) / 7 are compared exactly, so each written decimal must parse back to the
  // double it came from.
  map.LoadFromFile(Fixture("sevenths.csv").string());
  ASSERT_EQ(map.Width(), 3);
  ASSERT_EQ(map.Height(), 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(map.ElementAt(x, y), (x - 3 * y) / 7.0);
}

TEST(MapFiles, FormatChoiceAndRefusedSaves) {
  // Only the last path component's extension counts, matched regardless of case, and a name
  // without one is read as text.
  EXPECT_EQ(MapFormatForLoading("a.csv"), kMapFormatText);
  EXPECT_EQ(MapFormatForLoading("a.Mat"), kMapFormatMatlab);
  EXPECT_EQ(MapFormatForLoading("dir.map/file"), kMapFormatText);
  EXPECT_TRUE(IsMapFile("x.csv"));
  EXPECT_TRUE(IsMapFile("noextension"));
  EXPECT_FALSE(IsMapFile("x.png"));

  testing::TempDir dir;
  const std::string existing = (dir.Path() / "keep.csv").string();
  testing::WriteFileText(existing, "original");
  TComplexMap complex = testing::RandomComplexMap(2, 2, 1);
  TFloatMap real = testing::FloatMapOf(1, 1, {1});
  // Saving a real map as CSV or MAT is refused, and a complex map cannot go to text.
  EXPECT_EQ(MessageOf([&] { real.SaveToFile(existing); }), "Unsupported file format");
  EXPECT_EQ(MessageOf([&] { real.SaveToFile((dir.Path() / "m.mat").string()); }), "Unsupported file format");
  EXPECT_EQ(MessageOf([&] { complex.SaveToFile((dir.Path() / "c.txt").string()); }),
            "Unsupported file format for complex data");
  // Refused saves neither overwrite an existing file nor create a new one.
  EXPECT_EQ(testing::ReadFileText(existing), "original");
  EXPECT_FALSE(fs::exists(dir.Path() / "m.mat"));
  EXPECT_FALSE(fs::exists(dir.Path() / "c.txt"));

  // Saved through files: MAP keeps the complex map, TXT keeps a real one.
  complex.SaveToFile((dir.Path() / "c.map").string());
  TComplexMap loaded;
  loaded.LoadFromFile((dir.Path() / "c.map").string());
  EXPECT_EQ(std::memcmp(loaded.Elements(), complex.Elements(), static_cast<size_t>(complex.Size())), 0);
  real.SaveToFile((dir.Path() / "r.txt").string());
  TFloatMap realBack;
  realBack.LoadFromFile((dir.Path() / "r.txt").string());
  EXPECT_EQ(realBack.ElementAt(0, 0), 1.0);
}

}  // namespace
}  // namespace pixtrel
