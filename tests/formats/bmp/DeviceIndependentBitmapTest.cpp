/*
 * Tests LoadFromDIB and MakeDIB on packed device-independent bitmaps, blocks that begin at the
 * info header with no 14-byte file header. ImageMagick BMP fixtures are read past that header and
 * compared with ImageMagick's own PPM decode. Blocks built by Header and the Append helpers cover
 * short colour tables, 16- and 32-bit layouts, run-length codes and refused input. Unlike the BMP
 * loader, a refused block leaves the target image untouched, and MakeDIB writes a bottom-up block
 * that LoadFromDIB reads back byte for byte.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

using F = TPixelFormat;
using Bytes = std::vector<uint8_t>;

// A missing fixture is reported as a test failure and still returns an empty vector, so the caller
// fails on its own checks.
Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(PIXTREL_TEST_DATA) + "/image/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A binary PPM as ImageMagick writes it: "P6\n<w> <h>\n255\n" and RGB triples.
struct Ppm {
  int width = 0, height = 0;
  Bytes rgb;
};
Ppm ReadPpm(const std::string& name) {
  const Bytes file = ReadFixture(name);
  Ppm ppm;
  std::string header(file.begin(), file.begin() + std::min<size_t>(file.size(), 64));
  int maxval = 0, consumed = 0;
  // %n stores how many characters the header took; the pixel data start one byte later, past the
  // single whitespace after maxval.
  EXPECT_EQ(std::sscanf(header.c_str(), "P6 %d %d %d%n", &ppm.width, &ppm.height, &maxval, &consumed), 3);
  EXPECT_EQ(maxval, 255);
  ppm.rgb.assign(file.begin() + consumed + 1, file.end());
  EXPECT_EQ(ppm.rgb.size(), size_t(ppm.width) * ppm.height * 3) << name;
  return ppm;
}

// A BMP file is a 14-byte file header followed by a packed DIB.
TLinearBitmap LoadBmpAsDib(const std::string& name) {
  const Bytes file = ReadFixture(name);
  TLinearBitmap bitmap;
  // Offset and size skip the 14-byte file header, which LoadFromDIB does not expect.
  LoadFromDIB(bitmap, file.data() + 14, file.size() - 14);
  return bitmap;
}

TEST(LoadFromDib, ImageMagickBmpsMatchImageMagicksDecode) {
  struct Case {
    const char* name;
    F format;
  };
  // Here the 4-bit and 1-bit images load as Bgr24, whereas the BMP loader keeps such palettes as
  // Indexed8.
  const Case cases[] = {
      {"rgb24", F::Bgr24},      {"rgb24-v5", F::Bgr24},        {"rgb24-topdown", F::Bgr24}, {"pal8", F::Indexed8},
      {"pal8-v5", F::Indexed8}, {"pal8-topdown", F::Indexed8}, {"pal8-rle", F::Indexed8},   {"gray8", F::Indexed8},
      {"pal4", F::Bgr24},       {"mono1", F::Bgr24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TLinearBitmap bitmap = LoadBmpAsDib(std::string(c.name) + ".bmp");
    const Ppm reference = ReadPpm(std::string(c.name) + ".ppm");
    ASSERT_EQ(bitmap.PixelFormat(), c.format);
    ASSERT_EQ(bitmap.Width(), reference.width);
    ASSERT_EQ(bitmap.Height(), reference.height);
    int mismatches = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        const uint8_t* rgb = &reference.rgb[3 * (size_t(y) * reference.width + x)];
        // Counts differences rather than asserting each pixel, so a bad image gives one failure,
        // not thousands.
        mismatches += bitmap.GetPixelColor(x, y) != MakeColor(rgb[0], rgb[1], rgb[2]);
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// --- Hand-made DIBs --------------------------------------------------------------------------

struct DibSpec {
  // The defaults describe a 2 x 2, 24-bit, uncompressed block with a 40-byte header and no
  // colours-used count.
  uint32_t header_size = 40;
  int32_t width = 2;
  int32_t height = 2;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t colors_used = 0;
};

Bytes Header(const DibSpec& s) {
  // At least 40 bytes are allocated so every field can be written; the later resize cuts a core
  // header to 12 bytes or pads a larger one, such as 124, with zeros.
  Bytes h(std::max<uint32_t>(s.header_size, 40), 0);
  WriteLE32(h.data(), s.header_size);
  WriteLE32(h.data() + 4, static_cast<uint32_t>(s.width));
  WriteLE32(h.data() + 8, static_cast<uint32_t>(s.height));
  // Offset 12 is the plane count, 14 the bits per pixel, 16 the compression code and 32 the
  // colours used; all other fields stay 0.
  WriteLE16(h.data() + 12, 1);
  WriteLE16(h.data() + 14, s.bits);
  WriteLE32(h.data() + 16, s.compression);
  WriteLE32(h.data() + 32, s.colors_used);
  h.resize(s.header_size);  // a shorter (core) header keeps only what fits
  return h;
}

void Append(Bytes& to, std::initializer_list<uint8_t> bytes) { to.insert(to.end(), bytes); }
void AppendLE32(Bytes& to, uint32_t v) {
  uint8_t b[4];
  WriteLE32(b, v);
  to.insert(to.end(), b, b + 4);
}

TEST(LoadFromDib, ShortColorTableAndBlackRest) {
  // Table bytes are blue, green, red, reserved, so {10, 20, 30} is MakeColor(30, 20, 10); index 7
  // has no entry among the two.
  Bytes dib = Header({.width = 3, .height = 1, .bits = 8, .colors_used = 2});
  Append(dib, {10, 20, 30, 0, 40, 50, 60, 0});  // two entries
  Append(dib, {1, 0, 7, 0});                    // row: indices 1, 0, 7 + padding
  TLinearBitmap b;
  LoadFromDIB(b, dib.data(), dib.size());
  ASSERT_EQ(b.PixelFormat(), F::Indexed8);
  EXPECT_EQ(b.GetPixelColor(0, 0), MakeColor(60, 50, 40));
  EXPECT_EQ(b.GetPixelColor(1, 0), MakeColor(30, 20, 10));
  EXPECT_EQ(b.GetPixelColor(2, 0), 0u);  // beyond the table: black
  EXPECT_EQ(b.Palette()[255], (TPaletteEntry{0, 0, 0}));
}

TEST(LoadFromDib, SixteenAndThirtyTwoBits) {
  // 5-5-5 without masks; bit fields 5-6-5 after a 40-byte header and inside a version 5
  // header; plain 32 bits. Each holds one white and one pure-red pixel.
  Bytes plain555 = Header({.height = 1, .bits = 16});
  // 0x7FFF is white and 0x7C00 full red in 5-5-5; each 2-pixel row is 4 bytes, already a multiple
  // of 4.
  Append(plain555, {0xFF, 0x7F, 0x00, 0x7C});
  Bytes fields565 = Header({.height = 1, .bits = 16, .compression = 3});
  AppendLE32(fields565, 0xF800), AppendLE32(fields565, 0x07E0), AppendLE32(fields565, 0x001F);
  Append(fields565, {0xFF, 0xFF, 0x00, 0xF8});
  Bytes v5 = Header({.header_size = 124, .height = 1, .bits = 16, .compression = 3});
  // A version 5 header carries the masks inside itself at offsets 40, 44 and 48, not after a
  // 40-byte header.
  WriteLE32(v5.data() + 40, 0xF800), WriteLE32(v5.data() + 44, 0x07E0), WriteLE32(v5.data() + 48, 0x001F);
  Append(v5, {0xFF, 0xFF, 0x00, 0xF8});
  // Height -1 makes a top-down block; the fourth byte of each 32-bit pixel, here 9, is not part of
  // the colour.
  Bytes plain32 = Header({.height = -1, .bits = 32});
  Append(plain32, {255, 255, 255, 9, 0, 0, 255, 9});
  for (const Bytes* dib : {&plain555, &fields565, &v5, &plain32}) {
    TLinearBitmap b;
    LoadFromDIB(b, dib->data(), dib->size());
    ASSERT_EQ(b.PixelFormat(), F::Bgr24);
    EXPECT_EQ(b.GetPixelColor(0, 0), MakeColor(255, 255, 255));
    EXPECT_EQ(b.GetPixelColor(1, 0), MakeColor(255, 0, 0));
  }
}

TEST(LoadFromDib, BadBlocksAreRefusedAndLeaveTheImage) {
  struct Case {
    const char* what;
    Bytes dib;
    const char* message;
  };
  // cut keeps the first n bytes of a copy; withRows appends zeroed bytes in place of the colour
  // table and pixels.
  auto cut = [](Bytes b, size_t n) { return Bytes(b.begin(), b.begin() + n); };
  // In "huge but present" the 8 bytes are a two-entry table and 1 << 27 bytes hold the 2^30
  // one-bit pixels, so the data are complete and the load fails with "Out of memory".
  auto withRows = [](DibSpec s, size_t rowBytes) {
    Bytes d = Header(s);
    d.resize(d.size() + rowBytes, 0);
    return d;
  };
  // Sizes follow from the defaults: two 24-bit pixels pad to 8 bytes a row, so 16 bytes of rows
  // are needed and 15 is short; bit-field masks take 12 bytes where 8 are given; 200 table entries
  // need 800 bytes where 600 are given; and in "RLE8 codes end early" 1024 bytes are the 256-entry
  // table, leaving 3 code bytes.
  const Case cases[] = {
      {"too short for a size", Bytes{40, 0}, "Invalid bitmap size"},
      {"core header", withRows({.header_size = 12}, 16), "Unsupported pixel format"},
      {"odd header size", withRows({.header_size = 44}, 16), "Unsupported pixel format"},
      {"header cut", cut(Header({}), 30), "Invalid bitmap size"},
      {"v5 header cut", cut(Header({.header_size = 124}), 60), "Invalid bitmap size"},
      {"width 0", withRows({.width = 0}, 16), "Invalid bitmap size"},
      {"negative width", withRows({.width = -2}, 16), "Invalid bitmap size"},
      {"height 0", withRows({.height = 0}, 16), "Invalid bitmap size"},
      {"height INT_MIN", withRows({.height = INT_MIN}, 16), "Invalid bitmap size"},
      {"2 bits", withRows({.bits = 2}, 16), "Unsupported pixel format"},
      {"RLE8 top-down", withRows({.height = -2, .bits = 8, .compression = 1}, 1100), "Unsupported pixel format"},
      {"RLE4 at 8 bits", withRows({.bits = 8, .compression = 2}, 1100), "Unsupported pixel format"},
      {"RLE8 codes end early", withRows({.bits = 8, .compression = 1}, 1024 + 3), "Invalid bitmap size"},
      {"RLE8 bomb", withRows({.width = 30000, .height = 30000, .bits = 8, .compression = 1}, 1030),
       "Invalid bitmap size"},
      {"bit fields at 24", withRows({.compression = 3}, 28), "Unsupported pixel format"},
      {"masks cut", withRows({.bits = 32, .compression = 3}, 8), "Invalid bitmap size"},
      {"rows one byte short", withRows({}, 15), "Invalid bitmap size"},
      {"bottom-up rows short", withRows({.height = -2}, 15), "Invalid bitmap size"},
      {"table cut", withRows({.bits = 8, .colors_used = 200}, 600), "The bitmap data end inside their colour table"},
      {"rows overflow 32 bits", withRows({.width = INT_MAX, .height = INT_MAX, .bits = 32}, 64), "Invalid bitmap size"},
      {"huge but present", withRows({.width = 1 << 30, .height = 1, .bits = 1}, 8 + (1 << 27)), "Out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target holds a 1 x 1 image of colour (1, 2, 3) beforehand; it must pass every refused
    // load unchanged, whereas the BMP loader releases its target.
    TLinearBitmap b(1, 1, F::Bgr24);
    b.FillColor(MakeColor(1, 2, 3));
    try {
      LoadFromDIB(b, c.dib.data(), c.dib.size());
      ADD_FAILURE() << "accepted";
    } catch (const ELinearBitmap& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(b.GetPixelColor(0, 0), MakeColor(1, 2, 3));
  }
}

TEST(LoadFromDib, RunLengthCodes) {
  // RLE4, 5 x 3: a run, an absolute run, a delta, end of line and end of bitmap. Rows are
  // bottom-up; pixels no code reaches are index 0; 4-bit images become 24-bit.
  Bytes dib = Header({.width = 5, .height = 3, .bits = 4, .compression = 2, .colors_used = 4});
  Append(dib, {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0});  // black, red, green, blue
  Append(dib, {5, 0x12, 0, 0});                                         // bottom row: 1 2 1 2 1, end of line
  Append(dib, {0, 3, 0x31, 0x20, 0, 2, 1, 1});                          // middle row: 3 1 2 (absolute), delta (1, 1)
  Append(dib, {2, 0x33, 0, 1});                                         // top row from x 4: 3 (clipped), end of bitmap
  TLinearBitmap b;
  LoadFromDIB(b, dib.data(), dib.size());
  ASSERT_EQ(b.PixelFormat(), F::Bgr24);
  const TColor k = 0, r = MakeColor(255, 0, 0), g = MakeColor(0, 255, 0), u = MakeColor(0, 0, 255);
  // Rows are listed top to bottom, with y 2 the first stored row; the delta (1, 1) moves from x 3
  // of the middle row to x 4 of the top row, where the run of 2 keeps a single pixel.
  const TColor expected[3][5] = {{k, k, k, k, u}, {u, r, g, k, k}, {r, g, r, g, r}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.GetPixelColor(x, y), expected[y][x]) << x << "," << y;
  }
}

// --- Export ----------------------------------------------------------------------------------

TEST(MakeDib, SizesHeaderAndRoundTrip) {
  // Three 3-byte pixels give 9-byte rows padded to 12, so the block is 40 + 2 * 12 bytes and the
  // image size at offset 20 is 24.
  TLinearBitmap bgr(3, 2, F::Bgr24);
  for (int i = 0; i < bgr.Size(); ++i) bgr.Pixels()[i] = static_cast<uint8_t>(i * 11);
  const Bytes dib24 = MakeDIB(bgr);
  ASSERT_EQ(dib24.size(), 40u + 2 * 12);
  EXPECT_EQ(ReadLE32(dib24.data()), 40u);
  EXPECT_EQ(ReadLE32Signed(dib24.data() + 8), 2);  // bottom-up
  EXPECT_EQ(ReadLE16(dib24.data() + 14), 24);
  EXPECT_EQ(ReadLE32(dib24.data() + 20), 24u);
  EXPECT_EQ(ReadLE32(dib24.data() + 32), 0u);
  EXPECT_EQ(std::memcmp(dib24.data() + 40, bgr.Row(1), 9), 0);  // last image row first

  TLinearBitmap indexed(3, 2, F::Indexed8);
  for (int i = 0; i < 6; ++i) indexed.Pixels()[i] = static_cast<uint8_t>(250 - i);
  indexed.Palette()[249] = {1, 2, 3};
  // The 8-bit block carries all 256 entries, 1024 bytes, and gives 256 for both colours used
  // (offset 32) and important colours (offset 36); entry 249 reads as 0x030201 because its bytes
  // are 1, 2, 3, 0.
  const Bytes dib8 = MakeDIB(indexed);
  ASSERT_EQ(dib8.size(), 40u + 1024 + 2 * 4);
  EXPECT_EQ(ReadLE16(dib8.data() + 14), 8);
  EXPECT_EQ(ReadLE32(dib8.data() + 32), 256u);
  EXPECT_EQ(ReadLE32(dib8.data() + 36), 256u);
  EXPECT_EQ(ReadLE32(dib8.data() + 40 + 249 * 4), 0x030201u);

  for (const TLinearBitmap* original : {&bgr, &indexed}) {
    const Bytes dib = MakeDIB(*original);
    TLinearBitmap back;
    LoadFromDIB(back, dib.data(), dib.size());
    ASSERT_EQ(back.PixelFormat(), original->PixelFormat());
    EXPECT_EQ(std::memcmp(back.Pixels(), original->Pixels(), original->Size()), 0);
    // Bgr24 has no palette; for Indexed8 the 256 three-byte entries, 768 bytes, must come back
    // unchanged.
    if (original->Palette()) {
      EXPECT_EQ(std::memcmp(back.Palette(), original->Palette(), 768), 0);
    }
  }
  // Formats MakeDIB does not write, and an empty bitmap, give an empty vector instead of a block.
  EXPECT_TRUE(MakeDIB(TLinearBitmap(3, 2, F::Gray16)).empty());
  EXPECT_TRUE(MakeDIB(TLinearBitmap(3, 2, F::Bgrx32)).empty());
  EXPECT_TRUE(MakeDIB(TLinearBitmap()).empty());
}

}  // namespace
}  // namespace pixtrel
