#include "app/view/SelectionAutoSize.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/view/SelectionKinds.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

constexpr int32_t kSmallestShrinkable = 5;

TSelectionRect WholeImage(int32_t width, int32_t height) { return {0, 0, width - 1, height - 1}; }

// Grey levels (the image model's weights, gamma 1) of the rectangle, row by row.
std::vector<uint8_t> GrayLevels(const TLinearBitmap& image, const TSelectionRect& rect) {
  const int32_t width = rect.right - rect.left + 1;
  std::vector<uint8_t> levels;
  levels.reserve(static_cast<size_t>(width) * (rect.bottom - rect.top + 1));
  for (int32_t y = rect.top; y <= rect.bottom; ++y)
    for (int32_t x = rect.left; x <= rect.right; ++x) levels.push_back(GrayLevel(image.GetPixelColor(x, y)));
  return levels;
}

// How far an edge moves inwards, given the mean of every line from that edge inwards.
int32_t ShrinkDistance(const std::vector<double>& means) {
  const auto lines = static_cast<int32_t>(means.size());
  for (int32_t i = 1; i <= lines - 2; ++i)
    if (std::fabs(means[i] - means[i - 1]) > 1) return i;
  return 1;
}

struct TLineMeans {
  std::vector<double> columns;
  std::vector<double> rows;
};

// Mean grey level of every column and every row, in one pass over the levels.
TLineMeans LineMeans(const std::vector<uint8_t>& levels, int32_t width, int32_t height) {
  TLineMeans means{std::vector<double>(width, 0.0), std::vector<double>(height, 0.0)};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const double level = levels[static_cast<size_t>(y) * width + x];
      means.columns[x] += level;
      means.rows[y] += level;
    }
  }
  for (double& mean : means.columns) mean /= height;
  for (double& mean : means.rows) mean /= width;
  return means;
}

// Moves both ends of one direction inwards; leaves them when they would meet or cross.
void ShrinkEnds(int32_t& low, int32_t& high, std::vector<double> means) {
  const int32_t fromLow = ShrinkDistance(means);
  std::reverse(means.begin(), means.end());
  const int32_t fromHigh = ShrinkDistance(means);
  if (low + fromLow < high - fromHigh) {
    low += fromLow;
    high -= fromHigh;
  }
}

}  // namespace

TSelectionRect AutoGrowSelection(const TSelectionRect& selection, int32_t imageWidth, int32_t imageHeight) {
  if (imageWidth <= 0 || imageHeight <= 0 || selection.left == kMaskSelection) return selection;
  if (selection.left < 0) return WholeImage(imageWidth, imageHeight);
  return {std::max(0, selection.left - 1), std::max(0, selection.top - 1),
          std::min(imageWidth - 1, selection.right + 1), std::min(imageHeight - 1, selection.bottom + 1)};
}

TSelectionRect AutoShrinkSelection(const TSelectionRect& selection, const TLinearBitmap& image) {
  if (!image.HasImage() || selection.left == kMaskSelection) return selection;
  TSelectionRect rect = selection.left < 0 ? WholeImage(image.Width(), image.Height()) : selection;
  const int32_t width = rect.right - rect.left + 1;
  const int32_t height = rect.bottom - rect.top + 1;
  if (width < kSmallestShrinkable || height < kSmallestShrinkable) return rect;
  const std::vector<uint8_t> levels = GrayLevels(image, rect);
  TLineMeans means = LineMeans(levels, width, height);
  ShrinkEnds(rect.left, rect.right, std::move(means.columns));
  ShrinkEnds(rect.top, rect.bottom, std::move(means.rows));
  return rect;
}

}  // namespace pixtrel
