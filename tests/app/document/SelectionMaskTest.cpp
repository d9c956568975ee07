/*
 * Covers the selection-mask helpers MaskBounds, InvertSelection, ClearSelection, AutoGrowMask and
 * AutoShrinkMask on a TImageDocument, plus the mask clipboard encoder and decoder. Document
 * commands are checked for their pixels, their undo step names, and that UndoCommand restores the
 * earlier image or mask. Masks are 8-bit bitmaps where 0 is unselected, 255 is fully selected and
 * values in between are partly selected.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/MaskClipboard.h"
#include "app/document/SelectionMaskCommands.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"
#include "formats/bmp/DeviceIndependentBitmap.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SameImage;

TEST(SelectionMask, BoundsCoverEveryNonZeroByte) {
  TLinearBitmap mask(9, 7, TPixelFormat::Indexed8);
  mask.Fill(0);
  // An all-zero mask gives bounds with a negative right edge, the empty result.
  EXPECT_LT(MaskBounds(mask).right, 0);
  mask.Row(2)[6] = 1;
  mask.Row(5)[1] = 255;
  mask.Row(3)[8] = 9;
  // Any non-zero byte counts, even 1, giving columns 1..8 and rows 2..5.
  const TSelectionRect bounds = MaskBounds(mask);
  EXPECT_EQ(bounds.left, 1);
  EXPECT_EQ(bounds.top, 2);
  EXPECT_EQ(bounds.right, 8);
  EXPECT_EQ(bounds.bottom, 5);
}

TEST(SelectionMask, InvertTurnsARectangleIntoEverythingOutsideIt) {
  TUndoList list;
  TImageDocument document(list, RandomImage(5, 4, TPixelFormat::Bgr24, 1), "a.png");
  InvertSelection(document);  // no selection: nothing
  EXPECT_FALSE(document.HasSelection());
  // Rectangle bounds are inclusive, so this selects the 2 x 2 block from (1, 1) to (2, 2).
  document.SetSelection(TSelectionRect{1, 1, 2, 2});
  InvertSelection(document);
  EXPECT_TRUE(document.HasMaskSelection());
  const TLinearBitmap& mask = document.GetSelectionMask();
  // Inverting turns the rectangle into a mask: 0 inside it and 255 everywhere else, including the
  // far corner (4, 3).
  EXPECT_EQ(mask.Row(1)[1], 0);
  EXPECT_EQ(mask.Row(0)[0], 255);
  EXPECT_EQ(mask.Row(3)[4], 255);
}

TEST(SelectionMask, ClearGivesSelectedPixelsTheColorBitByBit) {
  TUndoList list;
  TLinearBitmap image(3, 1, TPixelFormat::Bgr24);
  image.Fill(0x0F);
  TImageDocument document(list, image, "a.png");
  TLinearBitmap& mask = document.GetSelectionMask();
  mask.Row(0)[0] = 255;
  mask.Row(0)[1] = 0xF0;  // a partial value mixes the bits
  mask.Row(0)[2] = 0;
  document.SelectMask();
  const int32_t changes = document.ChangeCount();
  ClearSelection(document, MakeColor(0xFF, 0x80, 0x00));  // red, green, blue
  const uint8_t* row = document.Image().Row(0);
  // Bytes are blue, green, red. Each channel becomes (old & ~mask) | (colour & mask): at full mask
  // it is the colour 00 80 FF; at 0xF0 blue stays 0x0F, green is 0x80 | 0x0F = 0x8F and red is
  // 0xF0 | 0x0F = 0xFF; at 0 all three keep 0x0F.
  const uint8_t expected[] = {0x00, 0x80, 0xFF, 0x0F, 0x8F, 0xFF, 0x0F, 0x0F, 0x0F};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(row[i], expected[i]) << i;
  EXPECT_EQ(document.ChangeCount(), changes + 1);
  EXPECT_EQ(list.UndoName(), "Clear selection");
  UndoCommand(document);
  EXPECT_TRUE(SameImage(document.Image(), image));
}

TEST(SelectionMask, ClearOnAPaletteImageUsesTheNearestEntry) {
  TUndoList list;
  TLinearBitmap image(4, 2, TPixelFormat::Indexed8);
  image.Fill(3);
  TImageDocument document(list, image, "a.png");
  // Clears the two pixels (0, 0) and (1, 0); the 250 grey maps to palette index 250, and the other
  // pixels keep index 3.
  document.SetSelection(TSelectionRect{0, 0, 1, 0});
  ClearSelection(document, MakeColor(250, 250, 250));
  EXPECT_EQ(document.Image().Row(0)[1], 250);  // the grey ramp's entry 250
  EXPECT_EQ(document.Image().Row(0)[2], 3);
  EXPECT_EQ(document.Image().Row(1)[0], 3);
}

// A 3 x 3 block of 255 with a partly selected pixel beside it: growing selects the 5 x 5 block
// around it (the partial pixel counts as unselected), shrinking keeps the centre, a second
// shrink removes the selection; each command records a mask step undo can take back.
TEST(SelectionMask, AutoShrinkAndGrowOfAMaskWorkOnFullySelectedPixels) {
  TUndoList list;
  TImageDocument document(list, RandomImage(9, 9, TPixelFormat::Bgr24, 3), "a.png");
  TLinearBitmap& mask = document.GetSelectionMask();
  for (int32_t y = 3; y <= 5; ++y) std::fill_n(mask.Row(y) + 3, 3, uint8_t{255});
  mask.Row(0)[8] = 128;
  document.SelectMask();
  const TLinearBitmap block = mask;

  // Growing uses only the fully selected block: the bounds move out by one to 2..6, and the
  // partial pixel at (8, 0) drops to 0.
  AutoGrowMask(document);
  EXPECT_EQ(list.UndoName(), "Auto grow selection");
  const TSelectionRect grown = MaskBounds(document.GetSelectionMask());
  EXPECT_EQ(grown.left, 2);
  EXPECT_EQ(grown.top, 2);
  EXPECT_EQ(grown.right, 6);
  EXPECT_EQ(grown.bottom, 6);
  EXPECT_EQ(document.GetSelectionMask().Row(0)[8], 0);
  UndoCommand(document);
  EXPECT_TRUE(SameImage(document.GetSelectionMask(), block));

  AutoShrinkMask(document);
  EXPECT_EQ(list.UndoName(), "Auto shrink selection");
  ASSERT_TRUE(document.HasMaskSelection());
  const TSelectionRect centre = MaskBounds(document.GetSelectionMask());
  EXPECT_EQ(centre.left, 4);
  EXPECT_EQ(centre.right, 4);
  EXPECT_EQ(centre.top, 4);
  EXPECT_EQ(centre.bottom, 4);
  // The single centre pixel shrinks to nothing, which removes the selection altogether.
  AutoShrinkMask(document);
  EXPECT_FALSE(document.HasSelection());

  document.SetSelection(TSelectionRect{1, 1, 3, 3});  // a rectangle is not the mask's business
  const int32_t steps = list.UndoCount();
  AutoShrinkMask(document);
  AutoGrowMask(document);
  // Neither command touches a rectangle selection or adds an undo step.
  EXPECT_EQ(list.UndoCount(), steps);
  EXPECT_EQ(document.Selection().left, 1);
}

TEST(MaskClipboard, RoundTripsAMaskOfTheBoxSize) {
  TLinearBitmap mask = RandomImage(13, 5, TPixelFormat::Indexed8, 2);
  const std::vector<uint8_t> payload = EncodeMaskClipboard(mask);
  TLinearBitmap back;
  // The decoder is given the expected box size, 13 x 5, and must rebuild the same bytes.
  DecodeMaskClipboard(payload.data(), payload.size(), 13, 5, back);
  EXPECT_TRUE(SameImage(back, mask));
}

TEST(MaskClipboard, AnythingElseIsAnUnsupportedClipboardFormat) {
  const std::vector<uint8_t> payload = EncodeMaskClipboard(RandomImage(13, 5, TPixelFormat::Indexed8, 3));
  const std::vector<uint8_t> color = MakeDIB(RandomImage(13, 5, TPixelFormat::Bgr24, 4));
  std::vector<uint8_t> short_(payload.begin(), payload.end() - 1);
  std::vector<uint8_t> header(payload.begin(), payload.begin() + 40);
  std::vector<uint8_t> hugeHeight = payload;
  // Four header bytes are changed; with a box height of 0x3FFFFFFF to match, the call must still
  // fail rather than go by the header.
  hugeHeight[8] = 0xFF, hugeHeight[9] = 0xFF, hugeHeight[10] = 0xFF, hugeHeight[11] = 0x3F;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t width, height;
  } cases[] = {
      {"other box width", payload, 12, 5},         {"other box height", payload, 13, 6}, {"24-bit block", color, 13, 5},
      {"one byte short", short_, 13, 5},           {"header only", header, 13, 5},       {"empty", {}, 13, 5},
      {"huge height", hugeHeight, 13, 0x3FFFFFFF},
  };
  for (const auto& c : cases) {
    TLinearBitmap mask = RandomImage(2, 2, TPixelFormat::Indexed8, 5);
    const TLinearBitmap before = mask;
    EXPECT_EQ(testing::MessageOf([&] { DecodeMaskClipboard(c.bytes.data(), c.bytes.size(), c.width, c.height, mask); }),
              "Unsupported clipboard format")
        << c.what;
    // A rejected payload leaves the target mask exactly as it was.
    EXPECT_TRUE(SameImage(mask, before)) << c.what;
  }
}

}  // namespace
}  // namespace pixtrel
