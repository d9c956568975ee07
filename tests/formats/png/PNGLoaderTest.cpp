/*
 * Tests PNGLoader through in-memory streams: it decodes fixture files made by other tools and
 * compares them with .expected dumps, round-trips saves across formats and filter modes, and
 * checks chunk order, palette trimming, the MNG variant, lossy saving, error messages for
 * malformed files, IDAT splitting, alpha compositing, fuzz-made files and a huge image. LoadBytes
 * and SaveBytes wrap the loader with its option bags. The chunk helpers split a file into chunks
 * and join them again, so a test can edit a valid file one chunk at a time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "formats/png/PNGLoader.h"
#include "formats/png/PNGTestFiles.h"
#include "image/LinearBitmap.h"
#include "streams/MemStream.h"
#include "support/BuildKind.h"
#include "support/Files.h"

namespace fs = std::filesystem;
using namespace pixtrel;
using namespace pixtrel::png::testing;
using pixtrel::testing::ReadFileBytes;

namespace {

const fs::path kFixtures = fs::path(PIXTREL_TEST_DATA) / "png";

// Loads through the registry's loader with Options; returns what the load found.
TPNGLoadFindings LoadBytes(const std::vector<uint8_t>& bytes, TLinearBitmap& bitmap, const std::string& ext = "PNG",
                           const TPNGLoadOptions& options = {}) {
  // The bytes are written into the stream and it is sought back to 0, so the load starts at the
  // signature and not after the written data.
  TMemStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Seek(0);
  TLoadOptions call;
  call.Put(options);
  TLoadFindings found = PNGLoader().LoadFromStream(stream, ext, bitmap, call);
  // The findings are looked up by type and dereferenced unchecked, so every successful load here
  // must leave a TPNGLoadFindings in them.
  return std::move(*found.Find<TPNGLoadFindings>());
}

TPNGLoadFindings LoadFile(const fs::path& path, TLinearBitmap& bitmap, const TPNGLoadOptions& options = {}) {
  return LoadBytes(ReadFileBytes(path), bitmap, "PNG", options);
}

std::vector<uint8_t> SaveBytes(const TLinearBitmap& bitmap, const TPNGSaveOptions& options = {},
                               const std::string& ext = "PNG") {
  TMemStream stream;
  TSaveOptions call;
  call.Put(options);
  PNGLoader().SaveToStream(stream, ext, bitmap, call);
  // The buffer is sized from the stream's length, then the stream is rewound and read back whole.
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  stream.Seek(0);
  stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Gives "" when the load succeeds, so tables use "" for files that must load and the exception's
// message for those that must not.
std::string LoadError(const std::vector<uint8_t>& bytes, bool keepExtras = true) {
  TLinearBitmap bitmap;
  try {
    LoadBytes(bytes, bitmap, "PNG", {.KeepExtras = keepExtras});
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// Copies Width × PixelSize bytes from each row, leaving out anything past the pixels, so bitmaps
// and dumps compare pixel data alone.
std::vector<uint8_t> PackedPixels(const TLinearBitmap& bitmap) {
  std::vector<uint8_t> out;
  const size_t row = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.PixelSize());
  for (int32_t y = 0; y < bitmap.Height(); ++y) out.insert(out.end(), bitmap.Row(y), bitmap.Row(y) + row);
  return out;
}

// These names match the format word in the .expected headers; any other format gives "other",
// which fails that comparison.
const char* FormatName(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::Indexed8: return "Indexed8";
    case TPixelFormat::Gray16: return "Gray16";
    case TPixelFormat::Bgr24: return "Bgr24";
    default: return "other";
  }
}

// A test image in each savable format with content that is not trivial to compress.
TLinearBitmap MakeImage(TPixelFormat format, int width = 37, int height = 23, unsigned seed = 5) {
  // Each byte is i*5 + y*3, and about one byte in four (random() % 4 == 0) gets up to 31 more. The
  // fixed seed makes every call with the same arguments give the same image.
  TLinearBitmap bitmap(width, height, format);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < width * bitmap.PixelSize(); ++i)
      row[i] = static_cast<uint8_t>(i * 5 + y * 3 + (random() % 4 == 0 ? random() % 32 : 0));
  }
  if (format == TPixelFormat::Indexed8)
    for (int i = 0; i < 256; ++i) bitmap.Palette()[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i / 3)};
  return bitmap;
}

}  // namespace

// Each .expected file has a first line "width height format hasAlpha", then the packed pixels,
// then 768 palette bytes for Indexed8, then the packed alpha bitmap up to the end.
TEST(PNGLoader, DecodesFilesFromOtherToolsLikePillow) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    if (entry.path().extension() != ".expected") continue;
    const fs::path pngPath = fs::path(entry.path()).replace_extension(".png");
    SCOPED_TRACE(pngPath.filename().string());
    const auto expected = ReadFileBytes(entry.path());
    const auto newline = std::find(expected.begin(), expected.end(), '\n');
    int width = 0, height = 0, hasAlpha = 0;
    char format[16] = {};
    ASSERT_EQ(std::sscanf(std::string(expected.begin(), newline).c_str(), "%d %d %15s %d", &width, &height, format,
                          &hasAlpha),
              4);

    TLinearBitmap bitmap;
    const TPNGLoadFindings found = LoadFile(pngPath, bitmap);
    ASSERT_EQ(bitmap.Width(), width);
    ASSERT_EQ(bitmap.Height(), height);
    ASSERT_STREQ(FormatName(bitmap.PixelFormat()), format);
    auto cursor = newline + 1;
    const auto pixels = PackedPixels(bitmap);
    ASSERT_GE(expected.end() - cursor, static_cast<long>(pixels.size()));
    EXPECT_EQ(pixels, std::vector<uint8_t>(cursor, cursor + static_cast<long>(pixels.size())));
    cursor += static_cast<long>(pixels.size());
    if (bitmap.PixelFormat() == TPixelFormat::Indexed8) {
      // The 256 palette entries are compared as 768 bytes, three per entry.
      const auto* palette = reinterpret_cast<const uint8_t*>(bitmap.Palette());
      EXPECT_EQ(std::vector<uint8_t>(palette, palette + 768), std::vector<uint8_t>(cursor, cursor + 768));
      cursor += 768;
    }
    ASSERT_EQ(found.AlphaBitmap != nullptr, hasAlpha == 1);
    if (hasAlpha) {
      EXPECT_EQ(PackedPixels(*found.AlphaBitmap), std::vector<uint8_t>(cursor, expected.end()));
    }
    ++checked;
  }
  // Counting the files makes a missing or unreadable fixture fail, instead of passing by checking
  // fewer files.
  EXPECT_EQ(checked, 38);
}

TEST(PNGLoader, ReadsTransparencyGammaAndDepths) {
  TLinearBitmap bitmap;
  TPNGLoadFindings found = LoadFile(kFixtures / "pypng_ct2_d8_trns_gamma.png", bitmap);
  // TransparentColor packs red in the low byte: red 37, green 91 and blue 53 give 37 | 91<<8 |
  // 53<<16.
  EXPECT_EQ(found.TransparentColor, 37 | 91 << 8 | 53 << 16);
  EXPECT_NEAR(found.Gamma, 0.45455, 1e-9);
  EXPECT_EQ(found.BitsPerPixel, 24u);

  found = LoadFile(kFixtures / "pypng_ct0_d8_trns.png", bitmap);
  // For a grey image the transparent colour is the grey sample itself.
  EXPECT_EQ(found.TransparentColor, 200);
  EXPECT_EQ(found.Gamma, 0);

  found = LoadFile(kFixtures / "pypng_ct3_d4_trns.png", bitmap);
  // The palette's alpha table covers all 256 indices: entries past a 4-bit palette's 16 read 255,
  // opaque.
  ASSERT_TRUE(found.PaletteAlpha);
  EXPECT_EQ((*found.PaletteAlpha)[0], 0);
  EXPECT_EQ((*found.PaletteAlpha)[1], 255);
  EXPECT_EQ((*found.PaletteAlpha)[16], 255);
  // Without extras no table is kept, and TransparentColor falls back to the first fully
  // transparent index, here 0.
  found = LoadFile(kFixtures / "pypng_ct3_d4_trns.png", bitmap, {.KeepExtras = false});
  EXPECT_FALSE(found.PaletteAlpha);
  EXPECT_EQ(found.TransparentColor, 0) << "first fully transparent entry";

  // A 1-bit grey file loads as indices 0 and 1 into a palette with white at 1; entry 2 is black.
  LoadFile(kFixtures / "pypng_ct0_d1.png", bitmap);
  EXPECT_EQ(bitmap.Palette()[1], (TPaletteEntry{255, 255, 255}));
  EXPECT_EQ(bitmap.Palette()[2], (TPaletteEntry{0, 0, 0}));
  for (uint8_t v : PackedPixels(bitmap)) EXPECT_LE(v, 1);
}

TEST(PNGLoader, RoundTripsEveryFormatAndFilterMode) {
  for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Gray16, TPixelFormat::Bgr24}) {
    const TLinearBitmap image = MakeImage(format);
    // Filter modes from -3 to 4 are each saved and loaded back, and must give the same pixels and,
    // for Indexed8, the same palette.
    for (int32_t mode = -3; mode <= 4; ++mode) {
      SCOPED_TRACE(std::string(FormatName(format)) + " mode " + std::to_string(mode));
      TPNGSaveOptions options;
      options.FilterMode = mode;
      const auto bytes = SaveBytes(image, options);
      TLinearBitmap back;
      LoadBytes(bytes, back);
      ASSERT_EQ(back.PixelFormat(), format);
      EXPECT_EQ(PackedPixels(back), PackedPixels(image));
      if (format == TPixelFormat::Indexed8) {
        EXPECT_EQ(std::vector<TPaletteEntry>(back.Palette(), back.Palette() + 256),
                  std::vector<TPaletteEntry>(image.Palette(), image.Palette() + 256));
      }
    }
  }
}

TEST(PNGLoader, WritesAlphaTransparencyAndGamma) {
  const TLinearBitmap image = MakeImage(TPixelFormat::Bgr24);
  TPNGSaveOptions options;
  // Seed 9 makes the alpha differ from the picture's own bytes, so a mix-up of the two would show.
  options.AlphaBitmap = std::make_shared<const TLinearBitmap>(MakeImage(TPixelFormat::Indexed8, 37, 23, 9));
  options.Gamma = 0.45455;
  const auto bytes = SaveBytes(image, options);
  TLinearBitmap back;
  const TPNGLoadFindings found = LoadBytes(bytes, back);
  EXPECT_EQ(PackedPixels(back), PackedPixels(image));
  ASSERT_TRUE(found.AlphaBitmap);
  EXPECT_EQ(PackedPixels(*found.AlphaBitmap), PackedPixels(*options.AlphaBitmap));
  EXPECT_NEAR(found.Gamma, 0.45455, 1e-9);

  // A mask one column narrower than the image must make the save throw.
  options.AlphaBitmap = std::make_shared<const TLinearBitmap>(MakeImage(TPixelFormat::Indexed8, 36, 23));
  try {
    SaveBytes(image, options);
    ADD_FAILURE() << "alpha of the wrong size was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid alpha channel format or dimensions");
  }
  options.AlphaBitmap.reset();
  {  // a format PNG cannot hold is written as Bgr24
    // Bgrx32 is saved as Bgr24, and must match what ConvertTo makes of the same image.
    const TLinearBitmap bgrx = MakeImage(TPixelFormat::Bgrx32);
    TLinearBitmap expected(bgrx), bgr;
    expected.ConvertTo(TPixelFormat::Bgr24);
    LoadBytes(SaveBytes(bgrx), bgr);
    ASSERT_EQ(bgr.PixelFormat(), TPixelFormat::Bgr24);
    EXPECT_TRUE(std::equal(bgr.Pixels(), bgr.Pixels() + bgr.Size(), expected.Pixels()));
  }

  options.TransparentColor = 0x123456;
  const auto chunks = SplitChunks(SaveBytes(image, options));
  const size_t trns = FindChunk(chunks, "tRNS");
  ASSERT_LT(trns, chunks.size());
  // A truecolour tRNS holds three 16-bit big-endian samples, red, green, blue: 0x123456 gives red
  // 0x56, green 0x34, blue 0x12.
  EXPECT_EQ(chunks[trns].data, (std::vector<uint8_t>{0, 0x56, 0, 0x34, 0, 0x12}));
}

// Chunks stand where PNG puts them: gamma before the palette, transparency after it.
TEST(PNGLoader, ChunksAreWrittenInTheirPrescribedOrder) {
  TPNGSaveOptions options;
  options.Gamma = 0.45455;
  options.TransparentColor = 2;
  std::string order;
  for (const Chunk& chunk : SplitChunks(SaveBytes(MakeImage(TPixelFormat::Indexed8), options)))
    order += chunk.type + " ";
  EXPECT_EQ(order, "IHDR gAMA PLTE tRNS IDAT IEND ");
  auto palette = std::make_shared<TPalette>();
  palette->fill({1, 2, 3});
  // A suggested palette puts a PLTE into the truecolour file too, in the same place.
  options.SuggestedPalette = palette;
  order.clear();
  for (const Chunk& chunk : SplitChunks(SaveBytes(MakeImage(TPixelFormat::Bgr24), options))) order += chunk.type + " ";
  EXPECT_EQ(order, "IHDR gAMA PLTE tRNS IDAT IEND ");
}

// Black entries after the last coloured one are left out only while no pixel and no
// transparent index refers to them.
TEST(PNGLoader, PaletteIsCutAfterTheLastColorThatIsNotBlackUnlessUsed) {
  TLinearBitmap image = MakeImage(TPixelFormat::Indexed8);
  // Entries 56 to 255 are black and entry 55 is not, and every pixel is reduced below 56, so the
  // palette can stop after 56 entries.
  for (int i = 56; i < 256; ++i) image.Palette()[i] = {0, 0, 0};
  image.Palette()[55] = {0, 0, 1};
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x) image.Row(y)[x] %= 56;
  auto chunks = SplitChunks(SaveBytes(image));
  EXPECT_EQ(chunks[FindChunk(chunks, "PLTE")].data.size(), 56u * 3);
  TPNGSaveOptions keyed;
  keyed.TransparentColor = 3;
  chunks = SplitChunks(SaveBytes(image, keyed));
  // Transparent index 3 gives a tRNS that stops at that entry: 255 for 0 to 2, then 0.
  EXPECT_EQ(chunks[FindChunk(chunks, "tRNS")].data, (std::vector<uint8_t>{255, 255, 255, 0}));

  keyed.TransparentColor = 120;  // a black entry beyond the cut
  chunks = SplitChunks(SaveBytes(image, keyed));
  // Index 120 lies past the cut, so the palette is kept up to it: 121 entries, and tRNS as long.
  EXPECT_EQ(chunks[FindChunk(chunks, "PLTE")].data.size(), 121u * 3);
  EXPECT_EQ(chunks[FindChunk(chunks, "tRNS")].data.size(), 121u);
  image.Row(9)[17] = 200;  // a pixel of a black entry beyond the cut
  // This save has no transparent colour; pixel value 200 alone makes the palette reach 201
  // entries.
  chunks = SplitChunks(SaveBytes(image));
  EXPECT_EQ(chunks[FindChunk(chunks, "PLTE")].data.size(), 201u * 3);
  TLinearBitmap back;
  LoadBytes(JoinChunks(chunks), back);
  EXPECT_EQ(PackedPixels(back), PackedPixels(image));
}

TEST(PNGLoader, MngHoldsOneDifferencedImage) {
  const TLinearBitmap image = MakeImage(TPixelFormat::Bgr24);
  const auto bytes = SaveBytes(image, {}, "MNG");
  ASSERT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            std::vector<uint8_t>(png::kMNGSignature, png::kMNGSignature + 8));
  const auto chunks = SplitChunks(bytes);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // In the 13-byte IHDR data, byte 11 is the filter method.
  EXPECT_EQ(chunks[0].data[11], 64) << "filter method 64";
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  TLinearBitmap back;
  LoadBytes(bytes, back, "MNG");
  EXPECT_EQ(PackedPixels(back), PackedPixels(image));
  // Filter method 64 is MNG's only: the same chunks behind a PNG signature are refused.
  EXPECT_EQ(LoadError(JoinChunks(chunks)), "Invalid PNG data");
  // An MNG stream with its header chunks around the image loads the image.
  std::vector<Chunk> framed = {{"MHDR", std::vector<uint8_t>(28, 0)}, {"DEFI", {0, 1}}};
  // Everything but the IEND is copied after the MNG header chunks, and MEND closes the stream.
  framed.insert(framed.end(), chunks.begin(), chunks.end() - 1);
  framed.push_back({"MEND", {}});
  LoadBytes(JoinChunks(framed, true), back, "MNG");
  EXPECT_EQ(PackedPixels(back), PackedPixels(image));
}

TEST(PNGLoader, LossyLevelsStayWithinToleranceAndKeepTheTransparentColor) {
  for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Bgr24}) {
    TLinearBitmap image = MakeImage(format, 64, 40);
    if (format == TPixelFormat::Indexed8)
      for (int i = 0; i < 256; ++i) image.Palette()[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};  // grey
    // The reference is saved losslessly and without a transparent colour, so the size comparison
    // at tolerance 30 has a baseline.
    const auto reference = SaveBytes(image);
    for (int tolerance : {0, 3, 30}) {
      SCOPED_TRACE(std::string(FormatName(format)) + " tolerance " + std::to_string(tolerance));
      TPNGSaveOptions plainWithKey;
      // The key is black for Bgr24 and index 7 for the grey palette, where index and grey level
      // are the same.
      plainWithKey.TransparentColor = format == TPixelFormat::Bgr24 ? 0x000000 : 7;
      TPNGSaveOptions lossy = plainWithKey;
      lossy.LossyTolerance = tolerance;
      const auto bytes = SaveBytes(image, lossy);
      if (tolerance == 0) {
        // Tolerance 0 must write exactly the bytes of a lossless save with the same key.
        EXPECT_EQ(bytes, SaveBytes(image, plainWithKey));
        continue;
      }
      if (tolerance == 30) {
        EXPECT_LT(bytes.size(), reference.size());
      }
      TLinearBitmap back;
      LoadBytes(bytes, back);
      const auto before = PackedPixels(image), after = PackedPixels(back);
      // The row length is the data size divided by the height of 40.
      const size_t pixel = static_cast<size_t>(image.PixelSize()), row = before.size() / 40;
      for (size_t i = 0; i < before.size(); ++i) {
        // The first row and the first pixel of each row must come back exactly; the other bytes
        // may move by up to tolerance + 1.
        if (i < row || (i % row) < pixel) {
          ASSERT_EQ(after[i], before[i]) << "edge byte " << i;
        }
        ASSERT_LE(std::abs(after[i] - before[i]), tolerance + 1) << i;
      }
      for (size_t i = 0; i < after.size(); i += pixel) {
        // A pixel that was not the transparent colour must not become it after the lossy save.
        const bool wasKey = pixel == 1 ? before[i] == 7 : (before[i] | before[i + 1] | before[i + 2]) == 0;
        const bool isKey = pixel == 1 ? after[i] == 7 : (after[i] | after[i + 1] | after[i + 2]) == 0;
        if (!wasKey) {
          ASSERT_FALSE(isKey) << "pixel " << i / pixel << " became transparent";
        }
      }
    }
  }
}

// Edits of a valid file and the message each must give.
TEST(PNGLoader, MalformedFilesGiveTheirMessages) {
  const auto paletteFile = SaveBytes(MakeImage(TPixelFormat::Indexed8));
  const auto rgbFile = SaveBytes(MakeImage(TPixelFormat::Bgr24));
  const auto base = SplitChunks(paletteFile);
  const size_t ihdr = FindChunk(base, "IHDR"), plte = FindChunk(base, "PLTE"), idat = FindChunk(base, "IDAT");
  // Each case copies the base chunk list, changes it and joins it into a file, so the cases do not
  // affect each other.
  auto edit = [&](auto change) {
    auto chunks = base;
    change(chunks);
    return JoinChunks(chunks);
  };
  // Makes a three-byte chunk whose CRC is written wrong when badCrc is set.
  auto ancillary = [](std::string type, bool badCrc) { return Chunk{type, {1, 2, 3}, badCrc}; };

  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    const char* message;
  } cases[] = {
      {"valid", paletteFile, ""},
      {"no IEND after the image data", edit([&](auto& c) { c.pop_back(); }), ""},
      {"IDAT chunk with a bad CRC", edit([&](auto& c) { c[idat].bad_crc = true; }), "CRC error"},
      {"ancillary chunk with a bad CRC", edit([&](auto& c) { c.insert(c.begin() + 1, ancillary("tEXt", true)); }), ""},
      {"critical chunk with a bad CRC", edit([&](auto& c) { c[plte].bad_crc = true; }), "CRC error"},
      {"unknown critical chunk", edit([&](auto& c) { c.insert(c.begin() + 1, ancillary("ZZZZ", false)); }),
       "Unsupported PNG data"},
      {"no image", edit([&](auto& c) { c.erase(c.begin(), c.end() - 1); }), "Unsupported PNG data"},
      {"bad signature",
       [&] {
         auto f = paletteFile;
         f[1] = 'Q';
         return f;
       }(),
       "Invalid PNG header"},
      {"IHDR of 12 bytes", edit([&](auto& c) { c[ihdr].data.pop_back(); }), "Invalid PNG data"},
      {"colour type 5", edit([&](auto& c) { c[ihdr].data[9] = 5; }), "Invalid PNG data"},
      {"depth 16 palette", edit([&](auto& c) { c[ihdr].data[8] = 16; }), "Invalid PNG data"},
      {"depth 4 colour",
       [&] {
         auto c = SplitChunks(rgbFile);
         c[0].data[8] = 4;
         return JoinChunks(c);
       }(),
       "Invalid PNG data"},
      {"interlace method 2", edit([&](auto& c) { c[ihdr].data[12] = 2; }), "Invalid PNG data"},
      {"filter method 1", edit([&](auto& c) { c[ihdr].data[11] = 1; }), "Invalid PNG data"},
      {"IDAT before IHDR", edit([&](auto& c) { std::swap(c[ihdr], c[idat]); }), "Invalid PNG data"},
      {"PLTE of 257 entries", edit([&](auto& c) { c[plte].data.resize(257 * 3, 9); }), "Invalid PNG data"},
      {"tRNS of 300 bytes reads 256", edit([&](auto& c) {
         // The tRNS of 300 bytes sits before the IDAT and must still load, reading 256 entries.
         c.insert(c.begin() + static_cast<long>(idat), Chunk{"tRNS", std::vector<uint8_t>(300, 0)});
       }),
       ""},
      {"bad zlib header", edit([&](auto& c) { c[idat].data[0] = 0x79; }), "Invalid PNG data"},
      {"Adler mismatch", edit([&](auto& c) { c[idat].data.back() ^= 0x40; }), "Adler32 error"},
      {"corrupt deflate data", edit([&](auto& c) {
         // Overwriting bytes 2 and 3, the start of the deflate data after the two-byte zlib
         // header, breaks decompression.
         c[idat].data[2] = 0xFF;
         c[idat].data[3] = 0xFF;
       }),
       "Error in compressed data"},
      {"chunk between IDAT chunks", edit([&](auto& c) {
         // The image data is cut after 20 bytes and the rest moved to a second IDAT, with a tEXt
         // chunk put between the two.
         auto& data = c[idat].data;
         Chunk second{"IDAT", std::vector<uint8_t>(data.begin() + 20, data.end())};
         data.resize(20);
         c.insert(c.begin() + static_cast<long>(idat) + 1, {ancillary("tEXt", false), second});
       }),
       "Invalid PNG data"},
      {"truncated", std::vector<uint8_t>(paletteFile.begin(), paletteFile.begin() + 100), "Read less than expected"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.file), c.message) << c.name;

  // A chunk length of 2^31 or more is refused before anything is skipped or allocated.
  auto huge = paletteFile;
  // 8 signature bytes, plus IHDR's 12 bytes of length, type and CRC, plus its 13 data bytes, give
  // 33, where the next chunk's length starts.
  const size_t at = 8 + 12 + 13;  // after the signature and IHDR: the next chunk's length
  png::WriteBE32(&huge[at], 0x80000000u);
  EXPECT_EQ(LoadError(huge), "Invalid PNG data");
  // A huge length on the closing chunk is read through, not allocated.
  auto hugeEnd = paletteFile;
  // The IEND chunk is the last 12 bytes and has no data, so its length field starts 12 bytes
  // before the end.
  png::WriteBE32(&hugeEnd[hugeEnd.size() - 12], 0x7E000000u);
  EXPECT_EQ(LoadError(hugeEnd), "CRC error");
}

TEST(PNGLoader, ImageDataSplitOverChunksWithTheTrailerAloneLoads) {
  const TLinearBitmap image = MakeImage(TPixelFormat::Bgr24);
  auto chunks = SplitChunks(SaveBytes(image));
  const size_t idat = FindChunk(chunks, "IDAT");
  const auto data = chunks[idat].data;
  // Three chunks: the start, the rest of the deflate data, and the Adler-32 on its own.
  std::vector<Chunk> split = {{"IDAT", {data.begin(), data.begin() + 3}},
                              {"IDAT", {data.begin() + 3, data.end() - 4}},
                              {"IDAT", {data.end() - 4, data.end()}}};
  chunks.erase(chunks.begin() + static_cast<long>(idat));
  chunks.insert(chunks.begin() + static_cast<long>(idat), split.begin(), split.end());
  TLinearBitmap back;
  LoadBytes(JoinChunks(chunks), back);
  EXPECT_EQ(PackedPixels(back), PackedPixels(image));
}

// The compressed data may be cut into IDAT chunks at any byte, the zlib trailer included:
// files of one-byte chunks and files cut in two at every place read as Pillow reads the
// original.
TEST(PNGLoader, ImageDataCutAtAnyByteLoads) {
  for (const std::string name : {"pypng_ct2_d8", "pypng_ct3_d4_i", "magick_png32"}) {
    SCOPED_TRACE(name);
    const auto expected = ReadFileBytes(kFixtures / (name + ".expected"));
    const auto pixelsAt = std::find(expected.begin(), expected.end(), '\n') + 1;
    std::vector<Chunk> chunks = SplitChunks(ReadFileBytes(kFixtures / (name + ".png")));
    std::vector<uint8_t> data;
    const size_t firstIDAT = FindChunk(chunks, "IDAT");
    // All IDAT data is gathered in order and the chunks removed; firstIDAT marks where the pieces
    // go back in.
    while (FindChunk(chunks, "IDAT") < chunks.size()) {
      const auto at = chunks.begin() + static_cast<long>(FindChunk(chunks, "IDAT"));
      data.insert(data.end(), at->data.begin(), at->data.end());
      chunks.erase(at);
    }
    // Puts the pieces back as consecutive IDAT chunks from firstIDAT and compares the loaded
    // pixels with the dump's pixel bytes.
    auto loadWithIDATs = [&](const std::vector<std::vector<uint8_t>>& pieces) {
      std::vector<Chunk> file = chunks;
      for (size_t i = 0; i < pieces.size(); ++i)
        file.insert(file.begin() + static_cast<long>(firstIDAT + i), Chunk{"IDAT", pieces[i]});
      TLinearBitmap bitmap;
      LoadBytes(JoinChunks(file), bitmap);
      const auto pixels = PackedPixels(bitmap);
      return std::equal(pixels.begin(), pixels.end(), pixelsAt, pixelsAt + static_cast<long>(pixels.size()));
    };
    std::vector<std::vector<uint8_t>> bytes;
    for (uint8_t b : data) bytes.push_back({b});
    EXPECT_TRUE(loadWithIDATs(bytes)) << "chunks of one byte";
    // Every cut position from 1 to size-1 is tried, so the time grows with the square of the data
    // size.
    for (size_t cut = 1; cut < data.size(); ++cut)
      EXPECT_TRUE(loadWithIDATs(
          {{data.begin(), data.begin() + static_cast<long>(cut)}, {data.begin() + static_cast<long>(cut), data.end()}}))
          << "cut at " << cut << " of " << data.size();
  }
}

TEST(PNGLoader, CompositeAlphaBlendsOverTheBackground) {
  TLinearBitmap image(2, 1, TPixelFormat::Bgr24);
  uint8_t* p = image.Row(0);
  const uint8_t pixels[6] = {10, 20, 30, 200, 100, 50};
  std::copy(pixels, pixels + 6, p);
  TLinearBitmap alpha(2, 1, TPixelFormat::Indexed8);
  alpha.Row(0)[0] = 255;
  alpha.Row(0)[1] = 64;
  // Alpha 255 leaves the first pixel as it is. The second pixel mixes 64/255 of itself with
  // 191/255 of the background, in BGR byte order: blue (128×191 + 64×200)/255 = 37248/255, which
  // truncates to 146.
  CompositeAlpha(image, alpha, MakeColor(255, 0, 128));  // red 255, green 0, blue 128
  const uint8_t* q = image.Row(0);
  EXPECT_EQ(std::vector<uint8_t>(q, q + 6),
            (std::vector<uint8_t>{10, 20, 30, uint8_t((128 * 191 + 64 * 200) / 255),
                                  uint8_t((0 * 191 + 64 * 100) / 255), uint8_t((255 * 191 + 64 * 50) / 255)}));
}

// Files that once loaded unwritten memory as an image, or made the reader allocate what a header
// declared; made by tests/data/fuzz/make_reliability_files.py.
TEST(PNGLoader, HeadersWithoutTheirImageDataAreRefused) {
  const fs::path corpus = fs::path(PIXTREL_TEST_DATA) / "fuzz" / "PNGLoaderFuzz";
  const std::pair<const char*, const char*> cases[] = {
      {"no_idat.png", "Unsupported PNG data"},     {"iend_first.png", "Unsupported PNG data"},
      {"short_idat.png", "Invalid PNG data"},      {"wide_rgba16.png", "Invalid PNG data"},
      {"wide_grey_3rows.png", "Invalid PNG data"},
  };
  for (const auto& [name, message] : cases) {
    // Each file must be refused with and without extras, and the bitmap must hold no image
    // afterwards.
    for (bool keepExtras : {false, true}) {
      TLinearBitmap bitmap;
      try {
        LoadBytes(ReadFileBytes(corpus / name), bitmap, "PNG", {.KeepExtras = keepExtras});
        ADD_FAILURE() << name << " loaded";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), message) << name;
      }
      EXPECT_FALSE(bitmap.HasImage()) << name;
    }
  }
}

namespace {

// Bits written the way deflate packs them: least significant first.
class TBitPacker {
public:
  // Adds count bits of value, lowest first, into the low bits of a byte still being filled; a new
  // byte starts whenever used_ wraps to 0.
  void Put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      if (used_ == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<uint8_t>(((value >> i) & 1) << used_);
      used_ = (used_ + 1) % 8;
    }
  }
  // A Huffman code goes in from its most significant bit.
  void PutCode(uint32_t code, int length) {
    // Deflate stores Huffman codes from their highest bit, so each code is fed through Put one bit
    // at a time from the top down.
    for (int i = length - 1; i >= 0; --i) Put((code >> i) & 1, 1);
  }
  std::vector<uint8_t>& Bytes() { return bytes_; }

private:
  std::vector<uint8_t> bytes_;
  int used_ = 0;
};

// A zlib stream of Count zero bytes in one fixed-code block: a few literals, then matches of
// 258 bytes at distance 1.
std::vector<uint8_t> ZlibOfZeros(uint64_t count) {
  TBitPacker bits;
  bits.Put(1, 1);  // final block
  bits.Put(1, 2);  // fixed codes
  // The count left for matches must be a multiple of 258, and at least one literal must come
  // before the first distance-1 match. For example, 600 gives 84 literals, then (600 - 84)/258 = 2
  // matches.
  const uint64_t literals = count % 258 == 0 ? 258 : count % 258;
  // In the fixed code, literal 0 is the 8-bit code 0x30.
  for (uint64_t i = 0; i < literals; ++i) bits.PutCode(0x30, 8);  // literal 0
  for (uint64_t i = 0; i < (count - literals) / 258; ++i) {
    bits.PutCode(0xC5, 8);  // length 258 (symbol 285)
    // Distance code 0 is 5 bits, stands for distance 1 and has no extra bits.
    bits.PutCode(0, 5);     // distance 1
  }
  // End of block, symbol 256, is the 7-bit code 0.
  bits.PutCode(0, 7);  // end of block
  // The zlib header goes in front of the packed bits (inserting the bits after a two-byte
  // vector trips a false array-bounds warning in GCC 12).
  std::vector<uint8_t> stream = std::move(bits.Bytes());
  stream.insert(stream.begin(), {0x78, 0x01});
  // For all-zero data the Adler-32 low sum stays 1 and the high sum is count mod 65521.
  const uint32_t adler = static_cast<uint32_t>((count % 65521) << 16 | 1);
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<uint8_t>(adler >> shift));
  return stream;
}

}  // namespace

// The load limits refuse headers their data cannot describe, not large images: a 2-gigapixel
// grey image of zeros, 13 MB of compressed data, still loads.
TEST(PNGLoader, HugeImageWithItsDataStillLoads) {
  if (!pixtrel::testing::kOptimisedBuild) GTEST_SKIP() << "decoding 2 GB takes minutes in this build";
  // 46000 × 46000 is about 2.1 billion pixels.
  constexpr uint32_t kSide = 46000;
  uint8_t header[13] = {};
  png::WriteBE32(header, kSide);
  png::WriteBE32(header + 4, kSide);
  // Byte 9, the colour type, stays 0 for grey; compression, filter and interlace stay 0.
  header[8] = 8;  // grey, 8 bits
  const auto file = JoinChunks({Chunk{"IHDR", {header, header + 13}},
                                Chunk{"IDAT", ZlibOfZeros(uint64_t{kSide} * (kSide + 1))}, Chunk{"IEND", {}}});
  TLinearBitmap bitmap;
  LoadBytes(file, bitmap);
  ASSERT_EQ(bitmap.Width(), static_cast<int32_t>(kSide));
  ASSERT_EQ(bitmap.Height(), static_cast<int32_t>(kSide));
  // Checking the first, last and a middle pixel shows the whole image was decoded without
  // comparing 2 GB.
  EXPECT_EQ(bitmap.Row(0)[0], 0);
  EXPECT_EQ(bitmap.Row(kSide - 1)[kSide - 1], 0);
  EXPECT_EQ(bitmap.Row(kSide / 2)[kSide / 3], 0);
}
