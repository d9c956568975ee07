#include "processing/morphology/GrayMorphology.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "image/ProgressUpdate.h"
#include "processing/morphology/StructuringElement.h"
#include "support/ErrorMessage.h"
#include "support/MorphologyFixtures.h"

namespace pixtrel {
namespace {

using testing::LoadMorphologyFixture;
using testing::SamePixels;
using TOperation = void (*)(TLinearBitmap&, const TLinearBitmap&, int32_t, TLinearBitmap*, int32_t);

struct TNamedOperation {
  const char* suffix;
  TOperation operation;
};
constexpr TNamedOperation kOperations[] = {{"erode", Erode}, {"dilate", Dilate}, {"open", Open}, {"close", Close}};

// The cross on a real photo, random grey, random colour (per channel) and a corner case, against
// scipy; in place and into a destination.
TEST(GrayMorphology, CrossEqualsScipy) {
  const TLinearBitmap cross = CrossElement(255);
  for (const char* name : {"rose", "random_grey", "random_colour", "corner_min"})
    for (const TNamedOperation& op : kOperations) {
      SCOPED_TRACE(std::string(name) + "_" + op.suffix);
      const TLinearBitmap expected = LoadMorphologyFixture(std::string(name) + "_" + op.suffix);
      TLinearBitmap inPlace = LoadMorphologyFixture(name);
      const TLinearBitmap original = inPlace;
      TLinearBitmap dest;
      op.operation(inPlace, cross, 1, &dest, 1);
      EXPECT_TRUE(SamePixels(dest, expected));
      EXPECT_TRUE(SamePixels(inPlace, original)) << "the source changed";
      op.operation(inPlace, cross, 1, nullptr, 1);
      EXPECT_TRUE(SamePixels(inPlace, expected));
    }
}

TEST(GrayMorphology, CrossErosionEqualsImageMagick) {
  TLinearBitmap rose = LoadMorphologyFixture("rose");
  Erode(rose, CrossElement(255), 1, nullptr, 1);
  EXPECT_TRUE(SamePixels(rose, LoadMorphologyFixture("rose_im_erode")));
}

// The square takes its own loop, an element of irregular shape without its origin the general one.
TEST(GrayMorphology, OtherElementsEqualScipy) {
  const TLinearBitmap general = LoadMorphologyFixture("general_element");
  const struct {
    const char* reference;
    TOperation operation;
    const TLinearBitmap element;
    int32_t originX, originY;
  } cases[] = {
      {"random_grey_square_erode", Erode, SquareElement(1), 1, 1},
      {"random_grey_square_dilate", Dilate, SquareElement(1), 1, 1},
      {"random_grey_general_erode", Erode, general, 1, 2},
      {"random_grey_general_dilate", Dilate, general, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    TLinearBitmap image = LoadMorphologyFixture("random_grey");
    c.operation(image, c.element, c.originX, nullptr, c.originY);
    EXPECT_TRUE(SamePixels(image, LoadMorphologyFixture(c.reference)));
  }
}

TLinearBitmap GrayImage(int32_t width, int32_t height, std::vector<uint8_t> pixels) {
  TLinearBitmap image(width, height, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.Row(y)[x] = pixels[static_cast<size_t>(y * width + x)];
  return image;
}

TEST(GrayMorphology, SmallCasesWithTheCross) {
  const TLinearBitmap cross = CrossElement(255);
  // A single white pixel: erosion removes it, dilation makes the five-pixel cross.
  TLinearBitmap dot = GrayImage(3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0});
  TLinearBitmap eroded, dilated;
  Erode(dot, cross, 1, &eroded, 1);
  Dilate(dot, cross, 1, &dilated, 1);
  EXPECT_TRUE(SamePixels(eroded, GrayImage(3, 3, std::vector<uint8_t>(9, 0))));
  EXPECT_TRUE(SamePixels(dilated, GrayImage(3, 3, {0, 255, 0, 255, 255, 255, 0, 255, 0})));
  // A corner pixel takes the minimum of itself and its two neighbours only.
  TLinearBitmap corner = GrayImage(3, 2, {90, 70, 10, 80, 5, 3});
  Erode(corner, cross, 1, nullptr, 1);
  EXPECT_EQ(corner.Row(0)[0], 70);
  EXPECT_EQ(corner.Row(1)[2], 3);
  // One pixel wide and high: the loops' edge handling with no neighbours at all.
  TLinearBitmap single = GrayImage(1, 1, {42});
  Erode(single, cross, 1, nullptr, 1);
  EXPECT_EQ(single.Row(0)[0], 42);
  // Opening a 5 x 5 white square keeps it except its four corners.
  TLinearBitmap square(9, 9, TPixelFormat::Indexed8);
  square.Fill(0);
  for (int32_t y = 2; y < 7; ++y)
    for (int32_t x = 2; x < 7; ++x) square.Row(y)[x] = 255;
  TLinearBitmap expected = square;
  for (int32_t y : {2, 6})
    for (int32_t x : {2, 6}) expected.Row(y)[x] = 0;
  Open(square, cross, 1, nullptr, 1);
  EXPECT_TRUE(SamePixels(square, expected));
}

TEST(GrayMorphology, ElementReachingOnlyOutsideGivesTheStartValue) {
  // Element {(+2, 0)} on a 2-pixel-wide image: no column has its partner inside.
  TLinearBitmap element(3, 1, TPixelFormat::Indexed8);
  element.Fill(0);
  element.Row(0)[2] = 1;
  TLinearBitmap image = GrayImage(2, 1, {10, 20});
  TLinearBitmap eroded, dilated;
  Erode(image, element, 0, &eroded, 0);
  Dilate(image, element, 0, &dilated, 0);
  EXPECT_TRUE(SamePixels(eroded, GrayImage(2, 1, {255, 255})));
  EXPECT_TRUE(SamePixels(dilated, GrayImage(2, 1, {0, 0})));
}

TEST(GrayMorphology, DestinationTakesTheSourcePalette) {
  TLinearBitmap image = GrayImage(2, 2, {1, 2, 3, 4});
  image.Palette()[7] = {1, 2, 3};
  TLinearBitmap dest(5, 5, TPixelFormat::Bgr24);
  Dilate(image, CrossElement(255), 1, &dest, 1);
  ASSERT_EQ(dest.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_TRUE(dest.Palette()[7] == image.Palette()[7]);
}

// Large enough to be split over threads: one and two threads, each shape, give the same bytes.
TEST(GrayMorphology, OneAndTwoThreadsAgree) {
  std::mt19937 random(3);
  TLinearBitmap image(700, 500, TPixelFormat::Indexed8);
  for (int32_t i = 0; i < image.Size(); ++i) image.Pixels()[i] = static_cast<uint8_t>(random());
  TLinearBitmap general(4, 3, TPixelFormat::Indexed8);
  for (int32_t i = 0; i < general.Size(); ++i) general.Pixels()[i] = static_cast<uint8_t>(i % 3);
  for (const TLinearBitmap& element : {CrossElement(255), SquareElement(9), general}) {
    TLinearBitmap one, two;
    {
      ProcessorCountOverride single(1);
      Close(image, element, 1, &one, 1);
    }
    {
      ProcessorCountOverride dual(2);
      Close(image, element, 1, &two, 1);
    }
    EXPECT_TRUE(SamePixels(one, two));
  }
}

// In place, the 3 x 3 shapes run over the image in bands of rows, reading the rows that border a
// band from copies saved before; Open and Close then run their second pass in place as well. On a
// colour image of several bands (the last one short) at one and two threads, every in-place and
// every into-destination result equals the same passes made from one image into another.
TEST(GrayMorphology, InPlaceBandsEqualPassesIntoAnotherImage) {
  std::mt19937 random(5);
  TLinearBitmap image(300, 301, TPixelFormat::Bgr24);
  for (int32_t i = 0; i < image.Size(); ++i) image.Pixels()[i] = static_cast<uint8_t>(random());
  auto intoAnother = [](TOperation first, TOperation second, const TLinearBitmap& source,
                        const TLinearBitmap& element) {
    TLinearBitmap input(source), middle, result;
    first(input, element, 1, &middle, 1);
    if (second == nullptr) return middle;
    second(middle, element, 1, &result, 1);
    return result;
  };
  for (const TLinearBitmap& element : {CrossElement(255), SquareElement(1)}) {
    const TLinearBitmap expected[] = {
        intoAnother(Erode, nullptr, image, element), intoAnother(Dilate, nullptr, image, element),
        intoAnother(Erode, Dilate, image, element), intoAnother(Dilate, Erode, image, element)};
    for (int32_t threads : {1, 2}) {
      ProcessorCountOverride override(threads);
      for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(std::string(kOperations[k].suffix) + " threads " + std::to_string(threads));
        TLinearBitmap inPlace(image), source(image), dest;
        kOperations[k].operation(inPlace, element, 1, nullptr, 1);
        kOperations[k].operation(source, element, 1, &dest, 1);
        EXPECT_TRUE(SamePixels(inPlace, expected[k]));
        EXPECT_TRUE(SamePixels(dest, expected[k]));
        EXPECT_TRUE(SamePixels(source, image));
      }
    }
  }
}

// Opening and closing an empty bitmap into a destination leave the destination as it was.
TEST(GrayMorphology, EmptyBitmapLeavesTheDestination) {
  for (const TNamedOperation& named : kOperations) {
    SCOPED_TRACE(named.suffix);
    TLinearBitmap empty, dest = GrayImage(3, 1, {9, 1, 9});
    const TLinearBitmap before(dest);
    named.operation(empty, CrossElement(255), 1, &dest, 1);
    EXPECT_TRUE(SamePixels(dest, before));
  }
}

class TRecordingProgress : public TProgressReceiver {
public:
  void ProgressUpdate(int32_t progress) override { seen.push_back(progress); }
  std::vector<int32_t> seen;
};

TEST(GrayMorphology, OpenAndCloseReportProgress) {
  TRecordingProgress progress;
  TProgressReceiver* previous = SetProgressReceiver(&progress);
  TLinearBitmap image = GrayImage(2, 2, {1, 2, 3, 4});
  Open(image, CrossElement(255), 1, nullptr, 1);
  Close(image, CrossElement(255), 1, nullptr, 1);
  SetProgressReceiver(previous);
  EXPECT_EQ(progress.seen, (std::vector<int32_t>{0, 50, 100, 0, 50, 100}));
}

TEST(GrayMorphology, UnsupportedFormatsRaise) {
  TLinearBitmap deep(2, 2, TPixelFormat::Gray16);
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>([&] { Erode(deep, CrossElement(255), 1, nullptr, 1); }),
            "Unsupported pixel format");
  TLinearBitmap image(2, 2, TPixelFormat::Indexed8);
  const TLinearBitmap colorElement(3, 3, TPixelFormat::Bgr24);
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>([&] { Dilate(image, colorElement, 1, nullptr, 1); }),
            "Unsupported pixel format");
}

}  // namespace
}  // namespace pixtrel
