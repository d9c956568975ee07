// pixtrel-cli print: the PDF, rendered by pdftoppm at 150 dpi, shows the image at the chosen
// place and scale on an otherwise white page.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/RunCli.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/PdfRender.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::TRun;

constexpr int32_t kWidth = 20, kHeight = 10;
// A4 at 150 dpi, the resolution of both the printing and the rendering: 8.27 x 11.69 inches,
// rounded halves to even.
constexpr int64_t kPageWidth = 1240, kPageHeight = 1754;

uint8_t Red(int32_t x, int32_t) { return static_cast<uint8_t>(x * 12); }
uint8_t Green(int32_t, int32_t y) { return static_cast<uint8_t>(y * 25); }
uint8_t Blue(int32_t x, int32_t y) { return static_cast<uint8_t>((x + y) % 2 ? 40 : 200); }

class PrintCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    BitmapLoaders();
    TLinearBitmap image(kWidth, kHeight, TPixelFormat::Bgr24);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        uint8_t* pixel = image.Row(y) + 3 * x;
        pixel[0] = Blue(x, y);
        pixel[1] = Green(x, y);
        pixel[2] = Red(x, y);
      }
    image.SaveToFile(File("in.png"));
  }

  std::string File(const char* name) const { return (dir_.Path() / name).string(); }

  TLinearBitmap Render(const std::string& pdf) { return testing::RenderPdfPage(pdf, File("page")); }

  // Every rendered pixel: inside the rectangle the source pixel it covers, white outside. A pixel
  // beside an edge between source pixels (or of the rectangle) may blend the two: a renderer may
  // place an edge half a pixel either way.
  static void ExpectImageAt(const TLinearBitmap& page, int64_t left, int64_t top, int32_t scale) {
    ASSERT_EQ(page.Width(), kPageWidth);
    ASSERT_EQ(page.Height(), kPageHeight);
    int64_t wrong = 0, checkedInside = 0;
    for (int32_t y = 0; y < page.Height(); ++y)
      for (int32_t x = 0; x < page.Width(); ++x) {
        const int64_t rx = x - left, ry = y - top;
        const bool inside = rx >= 0 && ry >= 0 && rx < kWidth * scale && ry < kHeight * scale;
        const bool nearX = BesideEdge(rx, scale, kWidth) && ry >= -1 && ry <= kHeight * scale;
        const bool nearY = BesideEdge(ry, scale, kHeight) && rx >= -1 && rx <= kWidth * scale;
        if (nearX || nearY) continue;
        checkedInside += inside;
        const int32_t ix = static_cast<int32_t>(rx / scale), iy = static_cast<int32_t>(ry / scale);
        const uint8_t expected[3] = {inside ? Blue(ix, iy) : uint8_t{255}, inside ? Green(ix, iy) : uint8_t{255},
                                     inside ? Red(ix, iy) : uint8_t{255}};
        const uint8_t* pixel = page.Row(y) + 3 * x;
        for (int c = 0; c < 3; ++c)
          if (std::abs(pixel[c] - expected[c]) > 2 && wrong++ < 5)
            ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << int{pixel[c]} << " expected "
                          << int{expected[c]};
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(checkedInside, int64_t{kWidth} * kHeight * (scale - 2) * (scale - 2));
  }

  // Relative position R lies on either side of one of the Count + 1 edges Step apart.
  static bool BesideEdge(int64_t r, int32_t step, int32_t count) {
    if (r < -1 || r > int64_t{count} * step) return false;
    const int64_t offset = (r + step) % step;
    return offset == 0 || offset == step - 1;
  }

  testing::TempDir dir_;
};

TEST_F(PrintCommandTest, ImageLandsAtTheChosenPlaceAndScale) {
  struct Case {
    std::vector<std::string> options;
    int64_t left, top;
    int32_t scale;
  };
  // Every source pixel covers at least 4 x 4 rendered pixels: the renderer then takes nearest
  // neighbours (below four times it interpolates), and a pixel's middle is unambiguous.
  const Case cases[] = {
      {{"scale=400"}, (kPageWidth - 4 * kWidth) / 2, (kPageHeight - 4 * kHeight) / 2, 4},  // centred
      {{"scale=500", "align=left,top"}, 0, 0, 5},
      {{"scale=600", "align=right,bottom"}, kPageWidth - 6 * kWidth, kPageHeight - 6 * kHeight, 6},
      {{"scale=500", "align=top"}, (kPageWidth - 5 * kWidth) / 2, 0, 5},
      // The image at 37.5 pixels per inch: 4 rendered pixels each.
      {{"resolution=37.5", "align=right,top"}, kPageWidth - 4 * kWidth, 0, 4},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"print", File("in.png"), File("out.pdf"), "dpi=150"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const TRun run = RunCli(args, {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SCOPED_TRACE(c.options.empty() ? "default" : c.options.back());
    ExpectImageAt(Render(File("out.pdf")), c.left, c.top, c.scale);
  }
}

TEST_F(PrintCommandTest, GreyImageFitsThePage) {
  TLinearBitmap grey(4, 2, TPixelFormat::Indexed8);
  ASSERT_TRUE(grey.IsGrayScale());  // a new Indexed8 image has the grey ramp
  for (int32_t x = 0; x < 4; ++x) grey.Row(0)[x] = grey.Row(1)[x] = static_cast<uint8_t>(x * 60);
  grey.SaveToFile(File("grey.png"));
  const TRun run = RunCli({"print", File("grey.png"), File("grey.pdf"), "dpi=150", "scale=fit"}, {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 4 pixels across 1240: 310 each; centred vertically, 620 high.
  const TLinearBitmap page = Render(File("grey.pdf"));
  const int32_t top = static_cast<int32_t>((kPageHeight - 620) / 2);
  for (int32_t x = 0; x < 4; ++x) {
    const uint8_t* pixel = page.Row(top + 310) + 3 * (x * 310 + 155);
    EXPECT_NEAR(pixel[1], x * 60, 2) << x;
  }
  EXPECT_EQ(page.Row(top - 3)[3 * 700], 255);
  EXPECT_NEAR(page.Row(top + 3)[3 * 700], 120, 2);
}

TEST_F(PrintCommandTest, BadOptionsAreUsageErrors) {
  for (const char* option : {"scale=abc", "align=middle", "copies=0", "dpi=-3", "colour=red"}) {
    const TRun run = RunCli({"print", File("in.png"), File("out.pdf"), option}, {});
    EXPECT_EQ(run.exitCode, 2) << option << ": " << run.err;
  }
}

}  // namespace
}  // namespace pixtrel
