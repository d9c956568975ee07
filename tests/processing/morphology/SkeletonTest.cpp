#include "processing/morphology/Skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/ProgressUpdate.h"
#include "processing/morphology/StructuringElement.h"
#include "support/ErrorMessage.h"
#include "support/MorphologyFixtures.h"

namespace pixtrel {
namespace {

using testing::LoadMorphologyFixture;
using testing::SamePixels;

// Against a scipy transcription of the skeleton on a photo, random grey, and an image whose
// smallest value sits in one corner, so that the last rounds reach the far corner only after
// Width + Height - 2 erosions.
TEST(Skeleton, EqualsScipyReference) {
  for (const char* name : {"rose", "random_grey", "corner_min"}) {
    SCOPED_TRACE(name);
    TLinearBitmap image = LoadMorphologyFixture(name);
    const TLinearBitmap original = image;
    TLinearBitmap dest;
    Skeletonize(image, CrossElement(255), 1, &dest, 1);
    const TLinearBitmap expected = LoadMorphologyFixture(std::string(name) + "_skeleton");
    EXPECT_TRUE(SamePixels(dest, expected));
    EXPECT_TRUE(SamePixels(image, original));
    Skeletonize(image, CrossElement(255), 1, nullptr, 1);
    EXPECT_TRUE(SamePixels(image, expected));
  }
}

class TRecordingProgress : public TProgressReceiver {
public:
  void ProgressUpdate(int32_t progress) override { seen.push_back(progress); }
  std::vector<int32_t> seen;
};

TEST(Skeleton, UniformImageIsAllZeroAfterOneRound) {
  TLinearBitmap image(6, 4, TPixelFormat::Indexed8);
  image.Fill(77);
  TRecordingProgress progress;
  TProgressReceiver* previous = SetProgressReceiver(&progress);
  Skeletonize(image, CrossElement(255), 1, nullptr, 1);
  SetProgressReceiver(previous);
  TLinearBitmap zero(6, 4, TPixelFormat::Indexed8);
  zero.Fill(0);
  EXPECT_TRUE(SamePixels(image, zero));
  EXPECT_EQ(progress.seen, std::vector<int32_t>{-1});
}

// Elements whose erosion never brings X down to its smallest value must still end: one without
// its origin makes a row alternate forever, an empty one leaves every pixel 255.
TEST(Skeleton, EndsForElementsWithoutTheirOrigin) {
  TLinearBitmap alternating(3, 1, TPixelFormat::Indexed8);  // offsets -1 and +1 only
  alternating.Fill(1);
  alternating.Row(0)[1] = 0;
  TLinearBitmap empty(3, 3, TPixelFormat::Indexed8);
  empty.Fill(0);
  for (const TLinearBitmap* element : {&alternating, &empty}) {
    TLinearBitmap image(4, 1, TPixelFormat::Indexed8);
    for (int32_t x = 0; x < 4; ++x) image.Row(0)[x] = x % 2 ? 10 : 200;
    TRecordingProgress progress;
    TProgressReceiver* previous = SetProgressReceiver(&progress);
    Skeletonize(image, *element, 1, nullptr, element->Height() / 2);
    SetProgressReceiver(previous);
    EXPECT_LE(progress.seen.size(), 5u);
  }
}

TEST(Skeleton, ColorImagesRaise) {
  TLinearBitmap color(2, 2, TPixelFormat::Bgr24);
  EXPECT_EQ(testing::MessageOf([&] { Skeletonize(color, CrossElement(255), 1, nullptr, 1); }),
            "Unsupported bitmap format");
}

}  // namespace
}  // namespace pixtrel
