/*
 * Tests the palette editor model. A mode begun with BeginMode acts on the selected entry and the
 * next clicked one, then returns to Normal, and CancelMode turns that click into a plain
 * selection. Also covers Changed against the given palette, sorting a randomized palette by the
 * weighted sum 2R + 3G + B, and the single-component ramp.
 */
#include "app/operations/dialogs/PaletteEditorModel.h"

#include <gtest/gtest.h>

namespace pixtrel {
namespace {

using TMode = TPaletteEditorModel::TClickMode;

// Entry i is (i, 255 - i, i / 2), so no two entries are equal and each swap or copy can be told
// apart.
TPalette Numbered() {
  TPalette palette{};
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
  return palette;
}

TEST(PaletteEditorModel, SpreadFromBlackToWhiteGivesTheGrayRamp) {
  TPalette palette = Numbered();
  palette[0] = {0, 0, 0};
  palette[255] = {255, 255, 255};
  TPaletteEditorModel model(palette, 255);
  model.BeginMode(TMode::Spread);
  model.Click(0);  // the target below the selected entry: the order of the two does not matter
  EXPECT_EQ(model.Palette(), kGrayPalette);
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_EQ(model.Mode(), TMode::Normal);
}

// Entry k = a + round((b - a) (k - a) / (b - a)), halves to even: 10 -> 13 over 4 steps gives
// 10.75, 11.5, 12.25.
TEST(PaletteEditorModel, SpreadRoundsHalvesToEvenAndKeepsTheEnds) {
  // Red goes from 10 to 13 as 10.75, 11.5 and 12.25, rounded to 11, 12 and 12. The second
  // component goes from 0 to 2 as 0.5, 1 and 1.5, rounded to 0, 1 and 2. The third goes from 200
  // to 100 in steps of 25. Entry 9, outside the span, stays as it was.
  TPalette palette = Numbered();
  palette[4] = {10, 0, 200};
  palette[8] = {13, 2, 100};
  TPaletteEditorModel model(palette, 4);
  model.BeginMode(TMode::Spread);
  model.Click(8);
  EXPECT_EQ(model.Palette()[4], palette[4]);
  EXPECT_EQ(model.Palette()[5], (TPaletteEntry{11, 0, 175}));
  EXPECT_EQ(model.Palette()[6], (TPaletteEntry{12, 1, 150}));
  EXPECT_EQ(model.Palette()[7], (TPaletteEntry{12, 2, 125}));
  EXPECT_EQ(model.Palette()[8], palette[8]);
  EXPECT_EQ(model.Palette()[9], palette[9]);
}

TEST(PaletteEditorModel, SwapCopyAndCancelActOnTheSelectedEntryAndTheTarget) {
  const TPalette given = Numbered();
  // The swap leaves entry 10 selected. The copy then writes entry 10, which now holds given[3],
  // into entry 20.
  TPaletteEditorModel model(given, 3);
  model.BeginMode(TMode::Swap);
  model.Click(10);
  EXPECT_EQ(model.Palette()[3], given[10]);
  EXPECT_EQ(model.Palette()[10], given[3]);
  EXPECT_EQ(model.Selected(), 10);

  model.BeginMode(TMode::Copy);
  model.Click(20);
  EXPECT_EQ(model.Palette()[20], given[3]);
  EXPECT_EQ(model.Palette()[10], given[3]);

  model.BeginMode(TMode::Copy);
  EXPECT_EQ(model.ModeHint(), "Left-click to set target, right-click to cancel.");
  model.CancelMode();
  model.Click(30);  // a plain selection now
  EXPECT_EQ(model.Palette()[30], given[30]);
  EXPECT_EQ(model.Selected(), 30);
  EXPECT_EQ(model.ModeHint(), "Double-click in palette to open color picker.");
}

TEST(PaletteEditorModel, ChangedOnlyWhenThePaletteDiffersFromTheOneGiven) {
  // Changed compares against the palette given at construction, so restoring the old component
  // clears it again.
  TPaletteEditorModel model(Numbered(), 7);
  EXPECT_FALSE(model.Changed());
  const uint8_t red = model.Component(TColorComponent::Red);
  model.SetComponent(TColorComponent::Red, uint8_t(red + 1));
  EXPECT_EQ(model.SelectedColor(), MakeColor(uint8_t(red + 1), 248, 7));
  EXPECT_TRUE(model.Changed());
  model.SetComponent(TColorComponent::Red, red);
  EXPECT_FALSE(model.Changed());
}

TEST(PaletteEditorModel, SortOrdersByTheWeightedSumAndSelectsTheFirstEntry) {
  TPaletteEditorModel model(Numbered(), 100);
  // The fixed seed makes Randomize repeat the same way on every run. The sort must be ascending by
  // the key and a permutation of the randomized palette, and it selects entry 0.
  std::mt19937 generator(5);
  model.Randomize(generator);
  EXPECT_TRUE(model.Changed());
  const TPalette random = model.Palette();
  model.SortByLuminance();
  EXPECT_EQ(model.Selected(), 0);
  const auto key = [](const TPaletteEntry& e) { return 2 * e.Red + 3 * e.Green + e.Blue; };
  for (int i = 1; i < 256; ++i) EXPECT_LE(key(model.Palette()[i - 1]), key(model.Palette()[i])) << i;
  EXPECT_TRUE(std::is_permutation(random.begin(), random.end(), model.Palette().begin()));
}

TEST(PaletteEditorModel, ComponentRampRunsOneComponentOverTheOthersFixed) {
  // Green runs from 0 at index 0, through 127 at index 74, to 255 at index 148. Red 10 and blue 30
  // stay fixed.
  TColor ramp[kComponentRampSteps];
  ComponentRamp(MakeColor(10, 20, 30), TColorComponent::Green, ramp, kComponentRampSteps);
  EXPECT_EQ(ramp[0], MakeColor(10, 0, 30));
  EXPECT_EQ(ramp[74], MakeColor(10, 127, 30));
  EXPECT_EQ(ramp[148], MakeColor(10, 255, 30));
}

}  // namespace
}  // namespace pixtrel
