/*
 * Checks the JASC palette text format end to end. A file written the way GIMP writes it is loaded,
 * compared against raw colour bytes, then saved and reloaded. Longer lists and loose whitespace
 * are parsed, malformed text is refused with a message naming the failing line, and missing or
 * oversized files are refused.
 */
#include "formats/palette/JascPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/Exceptions.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/FixtureImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

// gimp_16.pal is written as GIMP writes the format (tests/data/palette/make_palettes.py); the
// raw bytes beside it hold the same colours.
TEST(JascPalette, AGimpPaletteLoadsIntoTheFirstEntriesAndRoundTrips) {
  const TPalette loaded = LoadPalette(testing::kFixtureFolder + "palette/gimp_16.pal");
  const std::vector<uint8_t> rgb = testing::ReadFileBytes(testing::kFixtureFolder + "palette/gimp_16.rgb");
  ASSERT_EQ(rgb.size(), 48u);
  for (size_t i = 0; i < 256; ++i) {
    const TPaletteEntry expected =
        i < 16 ? TPaletteEntry{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i]} : TPaletteEntry{0, 0, 0};
    EXPECT_EQ(loaded[i], expected) << "entry " << i;
  }

  testing::TempDir dir;
  const std::string file = dir.File("saved.pal");
  SavePalette(file, loaded);
  EXPECT_EQ(LoadPalette(file), loaded);
  const std::string text = testing::ReadFileText(file);
  // The saved text uses CRLF line ends and version 0100, and it declares 256 colours even though
  // the source file held 16; its first two entries are black and white.
  EXPECT_TRUE(text.starts_with("JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n255 255 255\r\n")) << text.substr(0, 40);
  // Three header lines plus one line per entry gives 259 newlines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 256);
}

TEST(JascPalette, ALongerListKeepsTheFirst256AndBlanksAreTolerated) {
  // Covers a trailing space after the version, tabs, doubled spaces, and mixed LF and CRLF
  // endings; 300 colours are declared but the palette keeps only 256.
  std::string text = "JASC-PAL\n0100 \n300\n";
  for (int i = 0; i < 300; ++i) text += std::to_string(i % 256) + "\t 7  " + std::to_string(255 - i % 256) + "\r\n";
  const TPalette palette = ParseJascPalette(text);
  // Index 255 is written as the text line "255 7 0", so the entry reads {0, 7, 255}.
  EXPECT_EQ(palette[255], (TPaletteEntry{0, 7, 255}));
  EXPECT_EQ(palette[3], (TPaletteEntry{252, 7, 3}));
}

TEST(JascPalette, BrokenFilesAreRefusedNamingTheLine) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "Palette file, line 1: not a JASC palette"},
      {"GIMP Palette\n0100\n1\n1 2 3\n", "Palette file, line 1: not a JASC palette"},
      {"JASC-PAL\n0200\n1\n1 2 3\n", "Palette file, line 2: unknown palette version"},
      {"JASC-PAL\n0100\nmany\n", "Palette file, line 3: invalid number of colors"},
      {"JASC-PAL\n0100\n-1\n", "Palette file, line 3: invalid number of colors"},
      {"JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n", "Palette file, line 6: the file ends before color 3 of 3"},
      {"JASC-PAL\n0100\n2\n1 2 3\n4 256 6\n", "Palette file, line 5: color value 256 is beyond 255"},
      {"JASC-PAL\n0100\n1\n1 2\n", "Palette file, line 4: expected red, green and blue"},
      {"JASC-PAL\n0100\n1\n1 2 3 4\n", "Palette file, line 4: expected red, green and blue"},
      {"JASC-PAL\n0100\n1\n1 -2 3\n", "Palette file, line 4: \"-2\" is not a color value"},
      {"JASC-PAL\n0100\n1\n1 0x2 3\n", "Palette file, line 4: \"0x2\" is not a color value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MessageOf<EInOutError>([&] { ParseJascPalette(c.text); }), c.message);
  }
}

TEST(JascPalette, AMissingOrOversizedFileIsRefused) {
  testing::TempDir dir;
  // Only checks that some message is given, not its wording.
  EXPECT_NE(MessageOf<EInOutError>([&] { LoadPalette(dir.File("none.pal")); }), "");
  const std::string large = dir.File("large.pal");
  // A valid palette followed by 2 << 20 bytes (2 MiB) of spaces must fail with the size message
  // and not a parse message.
  testing::WriteFileText(large, "JASC-PAL\n0100\n1\n1 2 3\n" + std::string(2 << 20, ' '));
  EXPECT_EQ(MessageOf<EInOutError>([&] { LoadPalette(large); }), "Palette file too large");
}

}  // namespace
}  // namespace pixtrel
