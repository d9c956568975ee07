// "Import palette..." and "Edit palette..." through pixtrel-cli.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/ApplyOnRose.h"
#include "formats/palette/JascPalette.h"
#include "image/LinearBitmap.h"
#include "image/PaletteMapping.h"
#include "processing/reduction/ConvertTo256.h"
#include "support/Files.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::kFixtureFolder;

const std::string kRamp40 = kFixtureFolder + "palette/ramp_40.pal";

// std::equal reads only palette.size() entries from image.Palette(), so any further entries in the
// image's palette go unchecked.
bool SamePalette(const TLinearBitmap& image, const TPalette& palette) {
  return std::equal(palette.begin(), palette.end(), image.Palette());
}

// The fixture supplies Apply, which runs a command on the rose photo, together with run_ (the last
// run), dir_ and out_.
class PaletteCommand : public testing::TApplyOnRose {};

// The reference maps every pixel to its nearest entry with numpy
// (tests/data/palette/make_palettes.py); the colour reduction's own mapping gives the same.
TEST_F(PaletteCommand, ImportingMapsThePhotoToTheNearestEntries) {
  const TLinearBitmap imported = Apply({"import-palette", "palette-file=" + kRamp40});
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  EXPECT_TRUE(testing::SamePixels(imported, testing::LoadFixtureImage("palette/rose_ramp_40.png")));
  const TPalette palette = LoadPalette(kRamp40);
  EXPECT_TRUE(SamePalette(imported, palette));

  // The same nearest-entry reduction, run in this process with the loaded palette, must give the
  // image the command wrote, pixel for pixel.
  TLinearBitmap reduced = testing::Load(testing::kRose);
  ConvertTo256(reduced, TReductionMethod::Nearest, palette.data());
  EXPECT_TRUE(testing::SamePixels(imported, reduced));
}

TEST_F(PaletteCommand, ABrokenPaletteFileFailsAndWritesNothing) {
  const std::string broken = dir_.File("broken.pal");
  testing::WriteFileText(broken, "JASC-PAL\n0100\n2\n1 2 3\n");
  Apply({"import-palette", "palette-file=" + broken});
  EXPECT_EQ(run_.exitCode, 1);
  EXPECT_NE(run_.err.find("Palette file, line 5: the file ends before color 2 of 2"), std::string::npos) << run_.err;
  // A failed import leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(out_));
}

// The editor hands its palette over as the text of a palette file; the indices stay.
TEST_F(PaletteCommand, EditingReplacesThePaletteOfAnEightBitImage) {
  const std::string indexed = dir_.File("indexed.png");
  // The rose is first imported into the 40-entry palette and written to indexed.png, which gives
  // an 8-bit input for the editor.
  ASSERT_EQ(testing::ApplyCommand({"import-palette", "palette-file=" + kRamp40}, testing::kRose, indexed).exitCode, 0);
  const TPalette gimp16 = LoadPalette(kFixtureFolder + "palette/gimp_16.pal");
  // The new palette travels inside the option as the full text of a JASC palette file.
  const testing::TRun run =
      testing::ApplyCommand({"edit-palette", "palette=" + JascPaletteText(gimp16)}, indexed, out_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const TLinearBitmap edited = testing::Load(out_);
  EXPECT_TRUE(SamePalette(edited, gimp16));
  const TLinearBitmap before = testing::Load(indexed);
  // The pixel data must equal that of the input: only the palette changes.
  EXPECT_TRUE(testing::SamePixels(edited, before));
}

}  // namespace
}  // namespace pixtrel
