/*
 * Checks the principal-component analysis of an image's colour channels against a numpy reference
 * computed on a photo, and on degenerate images. ChannelCorrelation gives a 3 by 3 matrix read
 * through 1-based Get. PrincipalComponents fills the variance shares and a colour matrix whose
 * rows are the components over red, green and blue. The rows can be scaled to the byte range, and
 * intermediate matrices can be reported through a callback. Non-colour images are refused.
 */
#include "processing/color/PrincipalComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "image/LoaderRegistry.h"
#include "processing/color/ColorPlanes.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

std::string ColorData(const std::string& name) { return std::string(PIXTREL_TEST_DATA) + "/colour/" + name; }

// rose_pca.txt: correlation (3 rows), shares (1 row), eigenvectors (3 rows), blue-green-red order.
std::vector<std::array<double, 3>> ReadRows(const std::string& path) {
  std::ifstream in(path);
  // The classic locale makes numbers parse with a point as the decimal separator, whatever the
  // global locale is.
  in.imbue(std::locale::classic());
  std::vector<std::array<double, 3>> rows;
  std::array<double, 3> row;
  while (in >> row[0] >> row[1] >> row[2]) rows.push_back(row);
  return rows;
}

// Against numpy.linalg.eigh of numpy.corrcoef on a real photo.
TEST(PrincipalComponents, EqualsNumpyOnAPhoto) {
  BitmapLoaders();
  TLinearBitmap rose;
  rose.LoadFromFile(ColorData("rose.png"));
  ASSERT_EQ(rose.PixelFormat(), TPixelFormat::Bgr24);
  const auto reference = ReadRows(ColorData("rose_pca.txt"));
  ASSERT_EQ(reference.size(), 7u);

  const TMatrix correlation = ChannelCorrelation(rose);
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) EXPECT_NEAR(correlation.Get(i + 1, j + 1), reference[i][j], 1e-12);

  std::array<double, 3> shares{};
  TColorMatrix matrix{};
  std::vector<std::string> shown;
  // The callback records the title of each reported matrix: Covariance first, then T.
  PrincipalComponents(rose, false, shares, matrix,
                      [&](const TMatrix&, const std::string& title) { shown.push_back(title); });
  EXPECT_EQ(shown, (std::vector<std::string>{"Covariance", "T"}));
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(shares[i], reference[3][i], 1e-9);
    // Row i is the eigenvector up to its sign; the matrix columns are red, green, blue.
    const std::array<double, 3>& vector = reference[4 + i];
    // Eigenvectors are only defined up to sign, so the sign comes from comparing the matrix's blue
    // column with the reference's first (blue) entry.
    const double sign = matrix[i][2] * vector[0] < 0 ? -1 : 1;
    // channel counts blue, green, red in the reference, and 2 - channel maps it to matrix columns
    // 2, 1, 0.
    for (int32_t channel = 0; channel < 3; ++channel) EXPECT_NEAR(sign * matrix[i][2 - channel], vector[channel], 1e-9);
    // Column 3 is the constant term, which is 0 for unscaled rows.
    EXPECT_EQ(matrix[i][3], 0);
  }

  // Scaled rows take every byte colour into 0..255, the extremes reached.
  PrincipalComponents(rose, true, shares, matrix);
  for (int32_t i = 0; i < 3; ++i) {
    double low = 1e9, high = -1e9;
    // Visits the eight corners of the RGB cube, with bit 0 for red, bit 1 for green and bit 2 for
    // blue at 255. A linear row reaches its extremes at corners, so these give its range over all
    // byte colours.
    for (int32_t corner = 0; corner < 8; ++corner) {
      const double v = TransformToDoubles(matrix, corner & 1 ? 255 : 0, corner & 2 ? 255 : 0, corner & 4 ? 255 : 0)[i];
      low = std::min(low, v);
      high = std::max(high, v);
    }
    EXPECT_NEAR(low, 0, 1e-9);
    EXPECT_NEAR(high, 255, 1e-9);
  }
}

TEST(PrincipalComponents, DegenerateImages) {
  // Equal channels: one component carries everything.
  TLinearBitmap gray(16, 12, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 16; ++x) std::fill_n(gray.PixelAddress(x, y), 3, static_cast<uint8_t>(x * 13 + y * 7));
  std::array<double, 3> shares{};
  TColorMatrix matrix{};
  PrincipalComponents(gray, true, shares, matrix);
  EXPECT_NEAR(shares[0], 1, 1e-12);
  EXPECT_NEAR(shares[1], 0, 1e-12);
  EXPECT_NEAR(shares[2], 0, 1e-12);

  // A constant channel correlates 0 with the others instead of 0 / 0.
  TLinearBitmap flatBlue(16, 12, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      uint8_t* p = flatBlue.PixelAddress(x, y);
      // Blue fixed at 200 has zero variance, which would make its correlation 0 / 0.
      p[0] = 200, p[1] = static_cast<uint8_t>(x * 15), p[2] = static_cast<uint8_t>(y * 20 + x);
    }
  const TMatrix correlation = ChannelCorrelation(flatBlue);
  // Indices are 1-based in blue, green, red order, so (1, 2) and (3, 1) pair the constant blue
  // with another channel.
  EXPECT_EQ(correlation.Get(1, 2), 0);
  EXPECT_EQ(correlation.Get(3, 1), 0);
  EXPECT_TRUE(std::isfinite(correlation.Get(2, 3)));
  PrincipalComponents(flatBlue, false, shares, matrix);
  for (double share : shares) EXPECT_TRUE(std::isfinite(share));
  // Even with a constant channel, the shares still sum to 1.
  EXPECT_NEAR(shares[0] + shares[1] + shares[2], 1, 1e-12);

  TLinearBitmap indexed(4, 4, TPixelFormat::Indexed8);
  EXPECT_EQ(testing::MessageOf<ELinearBitmap>([&] { PrincipalComponents(indexed, false, shares, matrix); }),
            "Unsupported pixel format");
}

}  // namespace
}  // namespace pixtrel
