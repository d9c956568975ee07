/*
 * Checks binary erosion and dilation against scipy reference masks, both into a destination and in
 * place, with a square element and with an asymmetric one. It shows that the chosen value decides
 * which pixels count as members. It checks that GrowOnePixel grows only through the four
 * neighbours, and that colour inputs fail with one message.
 */
#include "processing/morphology/BinaryMorphology.h"

#include <gtest/gtest.h>

#include <string>

#include "processing/morphology/StructuringElement.h"
#include "support/ErrorMessage.h"
#include "support/MorphologyFixtures.h"

namespace pixtrel {
namespace {

using testing::LoadMorphologyFixture;
using testing::SamePixels;

// Against scipy's binary_erosion (border_value=1) and binary_dilation on a 0/255 mask, with the
// square and with an element that is not symmetric.
TEST(BinaryMorphology, EqualsScipy) {
  const TLinearBitmap element = LoadMorphologyFixture("binary_element");
  const struct {
    const char* label;
    const TLinearBitmap element;
  } elements[] = {{"square", SquareElement(255)}, {"element", element}};
  for (const auto& e : elements) {
    SCOPED_TRACE(e.label);
    TLinearBitmap mask = LoadMorphologyFixture("mask");
    TLinearBitmap eroded, dilated;
    BinaryErode(mask, e.element, 255, &eroded);
    BinaryDilate(mask, e.element, 255, &dilated);
    EXPECT_TRUE(SamePixels(eroded, LoadMorphologyFixture(std::string("mask_") + e.label + "_erode")));
    EXPECT_TRUE(SamePixels(dilated, LoadMorphologyFixture(std::string("mask_") + e.label + "_dilate")));
    // The in-place erosion must give the same mask as the erosion into eroded.
    BinaryErode(mask, e.element, 255, nullptr);
    EXPECT_TRUE(SamePixels(mask, eroded));
  }
}

// Value 0 works on the zeros: eroding the zeros of a mask is dilating its 255s.
TEST(BinaryMorphology, ChosenValueIsTheMember) {
  TLinearBitmap mask = LoadMorphologyFixture("mask");
  TLinearBitmap zerosEroded;
  // With value 0 the zeros are the members, so eroding them must equal dilating the 255s with the
  // square.
  BinaryErode(mask, SquareElement(0), 0, &zerosEroded);
  EXPECT_TRUE(SamePixels(zerosEroded, LoadMorphologyFixture("mask_square_dilate")));
}

TEST(BinaryMorphology, GrowOnePixelUsesTheFourNeighbours) {
  TLinearBitmap image(4, 3, TPixelFormat::Indexed8);
  image.Fill(0);
  image.Row(1)[1] = 9;
  image.Row(0)[3] = 200;
  GrowOnePixel(image, nullptr);
  // Nonzero pixels keep their value, and a zero pixel with a nonzero 4-neighbour in the input
  // becomes 255. Diagonal-only pixels such as (0,0) stay 0, as does (3,2), whose neighbour (3,1)
  // was zero before growing.
  const uint8_t expected[3][4] = {{0, 255, 255, 200}, {255, 9, 255, 255}, {0, 255, 0, 0}};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(image.Row(y)[x], expected[y][x]) << x << "," << y;
}

TEST(BinaryMorphology, ColorImagesRaise) {
  TLinearBitmap color(2, 2, TPixelFormat::Bgr24);
  // The unary plus turns each captureless lambda into a plain function pointer, so the initializer
  // list has one element type.
  for (auto action : {+[](TLinearBitmap& b) { BinaryErode(b, SquareElement(255), 255, nullptr); },
                      +[](TLinearBitmap& b) { BinaryDilate(b, SquareElement(255), 255, nullptr); },
                      +[](TLinearBitmap& b) { GrowOnePixel(b, nullptr); }})
    EXPECT_EQ(testing::MessageOf([&] { action(color); }), "Unsupported bitmap format");
}

}  // namespace
}  // namespace pixtrel
