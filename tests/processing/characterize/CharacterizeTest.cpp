#include "processing/characterize/Characterize.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

TLinearBitmap GrayImage(int32_t width, int32_t height, uint8_t level) {
  TLinearBitmap image(width, height, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < height; ++y) std::fill_n(image.Row(y), width, level);
  return image;
}

TCharacterMeasure Measure(const char* text, int32_t width, int64_t sum) {
  return {.character = char32_t(text[0]), .text = text, .width = width, .sum = sum, .darkness = double(sum) / width};
}

// Cells 2 pixels high: a space (no ink), a full block and a one-pixel character of half ink.
// White is 510 a column; the block stands for black, the narrow one for 255.
TCharacterMeasures HandMadeSet() {
  return {.height = 2, .characters = {Measure(" ", 2, 1020), Measure("#", 2, 0), Measure("+", 1, 255)}};
}

// Column sums 0, 0 | 255 | 510, 510: the block, then the half-ink character (error 0 against the
// space's 127.5 over two columns), then the space, which the row loses at its end.
TEST(Characterize, EachPositionTakesTheCharacterOfTheNearestDarkness) {
  TLinearBitmap image = GrayImage(5, 4, 255);
  for (int32_t y = 0; y < 4; ++y) {
    image.Row(y)[0] = image.Row(y)[1] = 0;
    image.Row(y)[2] = uint8_t(y % 2 == 0 ? 255 : 0);
  }
  EXPECT_EQ(CharacterizeImage(image, HandMadeSet()), (std::vector<std::string>{"#+", "#+"}));
}

TEST(Characterize, RowsEndWhereTheSetsFirstCharacterNoLongerFits) {
  // Width 3: after the block at 0 ... 1 the space (2 wide) does not fit at 2, so the search
  // stops before the narrow character could be tried.
  const TLinearBitmap black = GrayImage(3, 3, 0);
  EXPECT_EQ(CharacterizeImage(black, HandMadeSet()), (std::vector<std::string>{"#"}));
  EXPECT_EQ(CharacterizeImage(GrayImage(1, 4, 0), HandMadeSet()), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(CharacterizeImage(GrayImage(8, 1, 0), HandMadeSet()).empty());
}

TEST(Characterize, ASetWithoutInkStandsForWhiteAndOtherFormatsAreRefused) {
  const TCharacterMeasures blank{.height = 2, .characters = {Measure(" ", 2, 1020), Measure("_", 1, 510)}};
  EXPECT_EQ(CharacterizeImage(GrayImage(4, 2, 0), blank), (std::vector<std::string>{""}));
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>(
                [] { CharacterizeImage(TLinearBitmap(4, 4, TPixelFormat::Bgr24), HandMadeSet()); }),
            "Unsupported pixel format");
}

TEST(Characterize, DefaultSetAndSetText) {
  const std::u32string set = DefaultCharacterSet();
  EXPECT_EQ(set.size(), 155u);  // 160 codes, less the five the code page leaves unassigned
  EXPECT_EQ(set.front(), U' ');
  EXPECT_EQ(set[96], U'\u20AC');  // code 128, the euro sign
  EXPECT_EQ(set.back(), U'\u00F7');
  EXPECT_EQ(CharacterSetFromText(CharacterSetText(set)), set);
  EXPECT_EQ(CharacterSetFromText("aab\xC3\xA9"), U"ab\u00E9");
  EXPECT_EQ(testing::MessageOf([] { CharacterSetFromText(""); }), "A character set holds 1 to 255 characters");
  EXPECT_EQ(testing::MessageOf([] { CharacterSetFromText("a\xFF"); }), "The character set is not valid UTF-8 text");
}

// Measured in an installed monospaced face: every cell equally wide, a space without ink, and
// glyphs with more ink darker.
TEST(GlyphDarkness, AMonospacedFaceGivesEqualWidthsAndInkMakesDarkness) {
  const TCharacterMeasures measures = MeasureCharacters({.family = "monospace", .pixelSize = 16}, U" .:oM#");
  ASSERT_EQ(measures.characters.size(), 6u);
  EXPECT_GE(measures.height, 16);
  EXPECT_LE(measures.height, 24);
  const TCharacterMeasure& space = measures.characters[0];
  EXPECT_EQ(space.sum, int64_t{255} * space.width * measures.height);
  for (const TCharacterMeasure& m : measures.characters) EXPECT_EQ(m.width, space.width) << m.text;
  for (size_t i = 1; i < 4; ++i)
    EXPECT_LT(measures.characters[i + 1].darkness, measures.characters[i].darkness) << measures.characters[i + 1].text;
  EXPECT_EQ(testing::MessageOf([] { MeasureCharacters({.family = "", .pixelSize = 0}, U"a"); }), "Invalid font size");
}

TEST(GlyphDarkness, AWhiteImageGivesEmptyRowsAndABlackOneTheDarkestCharacter) {
  const TCharacterMeasures measures = MeasureCharacters({.family = "", .pixelSize = 12}, DefaultCharacterSet());
  const auto darkest = std::min_element(measures.characters.begin(), measures.characters.end(),
                                        [](const auto& a, const auto& b) { return a.darkness < b.darkness; });
  const int32_t width = measures.characters[0].width * 10, height = measures.height * 3;
  EXPECT_EQ(CharacterizeImage(GrayImage(width, height, 255), measures), std::vector<std::string>(3, ""));
  std::string row;
  for (int i = 0; i < 10; ++i) row += darkest->text;
  EXPECT_EQ(CharacterizeImage(GrayImage(width, height + 1, 0), measures), std::vector<std::string>(3, row));
}

}  // namespace
}  // namespace pixtrel
