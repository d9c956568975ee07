// What the preview panel shows of a loaded image: its description and its fitted size.
#include <gtest/gtest.h>

#include "app/openpreview/PreviewFileLoad.h"
#include "app/openpreview/PreviewFit.h"
#include "app/openpreview/PreviewText.h"
#include "image/LoaderRegistry.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

TEST(PreviewText, DescribesSizeAndMegapixels) {
  struct TCase {
    int64_t width, height;
    const char* text;
  };
  const TCase cases[] = {
      {3000, 2000, "3000 x 2000  (6.0 Mp)"},   // whole megapixels keep one decimal
      {640, 480, "640 x 480  (0.31 Mp)"},      // two decimals at most, rounded
      {1234, 5678, "1234 x 5678  (7.01 Mp)"},  //
      {1, 1, "1 x 1  (0.0 Mp)"},
      {100000, 100000, "100000 x 100000  (10000.0 Mp)"},  // no 32-bit overflow
  };
  for (const TCase& c : cases) EXPECT_EQ(PreviewDescription(c.width, c.height), c.text);
}

TEST(PreviewText, CountsSelectedFilesFromTheQuotes) {
  EXPECT_EQ(SelectedFileCount(R"("a.jpg" "b.png" "c d.bmp")"), 3);
  EXPECT_EQ(SelectedFileCount("a.jpg"), 1);
  EXPECT_EQ(SelectedFileCount(""), 0);
  EXPECT_EQ(FilesSelectedText(3), "3 files selected");
  EXPECT_EQ(FilesSelectedText(1), "");
}

TEST(PreviewFit, ReducesOnlyWhatDoesNotFit) {
  struct TCase {
    int32_t width, height, boxWidth, boxHeight;
    TPreviewSize fitted;
  };
  const TCase cases[] = {
      {100, 50, 188, 140, {100, 50}},    // fits: unchanged
      {188, 140, 188, 140, {188, 140}},  // exactly the box
      {3000, 2000, 188, 140, {188, 125}}, {2000, 3000, 188, 140, {93, 140}},
      {10000, 1, 188, 140, {188, 1}},  // never below one pixel
      {1, 10000, 188, 140, {1, 140}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PreviewFitSize(c.width, c.height, c.boxWidth, c.boxHeight), c.fitted) << c.width << "x" << c.height;
  }
}

TEST(PreviewFit, KeepsTheFullImageAndShowsGray16AsIndexed8) {
  TLinearBitmap image(400, 200, TPixelFormat::Gray16);
  image.Fill(0x80);
  TLinearBitmap full;
  EXPECT_TRUE(FitPreview(image, full, 100, 100, 2.2));
  EXPECT_EQ(full.Width(), 400);
  EXPECT_EQ(full.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(image.Width(), 100);
  EXPECT_EQ(image.Height(), 50);
  EXPECT_EQ(image.GetPixelValue(50, 25), 0x80);

  TLinearBitmap small(20, 10, TPixelFormat::Bgr24);
  EXPECT_FALSE(FitPreview(small, full, 100, 100, 2.2));
  EXPECT_FALSE(full.HasImage());
  EXPECT_EQ(small.Width(), 20);
}

// A photo from another program: decoded at a reduced scale, described at its full size.
TEST(PreviewFileLoad, JPEGDecodesSmallerAndReportsItsFullSize) {
  BitmapLoaders();
  testing::TempDir dir;
  const std::string file = dir.File("photo.jpg");
  ASSERT_EQ(testing::RunToolWithStatus({"convert", "-size", "3000x2000", "gradient:red-blue", file}).exitCode, 0);
  const TPreviewImage image = LoadPreviewImage(file, ScreenPreviewLimits(1280, 1024));
  EXPECT_EQ(image.FullWidth, 3000);
  EXPECT_EQ(image.FullHeight, 2000);
  // The decoder's smallest scale not below two thirds of the screen (853 x 682): a half.
  EXPECT_EQ(image.Bitmap.Width(), 1500);
  EXPECT_EQ(image.Bitmap.Height(), 1000);
  EXPECT_EQ(PreviewDescription(image.FullWidth, image.FullHeight), "3000 x 2000  (6.0 Mp)");

  // Without limits the same file loads whole.
  EXPECT_EQ(LoadPreviewImage(file, {}).Bitmap.Width(), 3000);
}

}  // namespace
}  // namespace pixtrel
