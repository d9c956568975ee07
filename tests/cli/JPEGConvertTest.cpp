// pixtrel-cli convert between JPEG and the other formats, with djpeg's decoding as reference.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "formats/jpeg/JPEGTestSupport.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/RunTool.h"

namespace pixtrel {
namespace {

using test::JPEGFixture;
using test::PackedPixels;

// Runs the built pixtrel-cli convert and returns its exit code with its output.
testing::TToolResult Convert(const std::string& in, const std::string& out) {
  return testing::RunToolWithStatus({std::string(PIXTREL_BIN_DIR) + "/pixtrel-cli", "convert", in, out}, true);
}

// Mean absolute difference per byte over the common length, divided by a's length; an empty a
// gives 0. Example: {10,20} against {13,20} gives 3 / 2 = 1.5.
double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return a.empty() ? 0 : sum / double(a.size());
}

class JPEGConvert : public ::testing::TestWithParam<const char*> {
protected:
  // FindSaver throws EUnsupportedFileFormat when the extension has no saver, and the whole test is
  // skipped.
  void SetUp() override {
    BitmapLoaders();
    try {
      BitmapLoaders().FindSaver(GetParam());
    } catch (const EUnsupportedFileFormat&) {
      GTEST_SKIP() << GetParam() << " has no loader in this build";
    }
  }
  test::TempDir folder_;
};

// JPEG to the other format is lossless after decoding: it must hold djpeg's pixels. Back to
// JPEG the image survives with the loss of one quality-75 encoding.
TEST_P(JPEGConvert, ThereAndBack) {
  const std::string other = folder_.File(std::string("colour.") + GetParam());
  const std::string back = folder_.File("back.jpg");
  ASSERT_EQ(Convert(JPEGFixture("colour.jpg"), other).exitCode, 0);
  TLinearBitmap converted;
  converted.LoadFromFile(other);
  // The format must be Bgr24, since PackedPixels is compared with the BGR bytes read from djpeg's
  // PPM.
  ASSERT_EQ(converted.PixelFormat(), TPixelFormat::Bgr24);
  const std::vector<uint8_t> reference = test::ReadPnmAsBgr(JPEGFixture("colour.ppm")).pixels;
  EXPECT_EQ(PackedPixels(converted), reference);

  // Saving back to JPEG loses detail, so only the size and a mean error under 4 per byte are
  // required.
  ASSERT_EQ(Convert(other, back).exitCode, 0);
  TLinearBitmap again;
  again.LoadFromFile(back);
  EXPECT_EQ(again.Width(), 61);
  EXPECT_EQ(again.Height(), 45);
  EXPECT_LT(MeanDifference(PackedPixels(again), reference), 4.0);

  const std::string gray = folder_.File(std::string("grey.") + GetParam());
  // A grey JPEG must stay grey in the other format and hold djpeg's PGM bytes exactly.
  ASSERT_EQ(Convert(JPEGFixture("grey.jpg"), gray).exitCode, 0);
  TLinearBitmap grayImage;
  grayImage.LoadFromFile(gray);
  EXPECT_TRUE(grayImage.IsGrayScale());
  EXPECT_EQ(PackedPixels(grayImage), test::ReadPnmAsBgr(JPEGFixture("grey.pgm")).pixels);
}

// Runs each case once for BMP and once for PNG output.
INSTANTIATE_TEST_SUITE_P(Formats, JPEGConvert, ::testing::Values("bmp", "png"));

TEST(JPEGConvertErrors, DamagedJPEGFailsWithTheCodecMessage) {
  test::TempDir folder;
  std::vector<uint8_t> file = test::ReadFileBytes(JPEGFixture("colour.jpg"));
  // Cutting the file to half its size leaves a valid start but a damaged body.
  file.resize(file.size() / 2);
  const std::string damaged = folder.File("damaged.jpg");
  test::WriteFileBytes(damaged, file);
  const testing::TToolResult result = Convert(damaged, folder.File("out.bmp"));
  EXPECT_EQ(result.exitCode, 1);
  // rfind with position 0 matches only at the start, so the output must begin with the path and
  // the codec's prefix.
  EXPECT_EQ(result.output.rfind(damaged + ": JPEG error #", 0), 0u) << result.output;
}

}  // namespace
}  // namespace pixtrel
