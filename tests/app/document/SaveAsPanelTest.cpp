/*
 * Checks the info text SaveAsPanelText builds from a bitmap's size and pixel format.
 */
#include "app/document/SaveAsPanel.h"

#include <gtest/gtest.h>

namespace pixtrel {
namespace {

TEST(SaveAsPanel, FactsOfTheImage) {
  struct TCase {
    int32_t width, height;
    TPixelFormat format;
    const char* text;
  };
  const TCase cases[] = {
      {4000, 3000, TPixelFormat::Bgr24,
       "Dimensions: 4000 x 3000\n12.0 Mp\n\nPixel format: 24 bit\n\nUncompressed size: 35156 kb"},
      {300, 170, TPixelFormat::Indexed8,  // 51000 bytes are 49.8 kb
       "Dimensions: 300 x 170\n0.05 Mp\n\nPixel format: 8 bit\n\nUncompressed size: 50 kb"},
      {1000, 1234, TPixelFormat::Indexed8,
       "Dimensions: 1000 x 1234\n1.23 Mp\n\nPixel format: 8 bit\n\nUncompressed size: 1205 kb"},
  };
  for (const TCase& c : cases) {
    // 4000 x 3000 x 3 bytes = 36,000,000 bytes, and / 1024 = 35156.25, shown as 35156 kb; in these
    // cases megapixels show one decimal at 12.0 and two below that.
    EXPECT_EQ(SaveAsPanelText(TLinearBitmap(c.width, c.height, c.format)), c.text);
  }
}

}  // namespace
}  // namespace pixtrel
