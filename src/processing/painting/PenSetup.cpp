/*
 * Turns the brush settings into pixel offsets. An outline polygon around the centre is rasterised
 * on a square grid, each set cell becomes a footprint point, and each point gets a blend weight
 * from its distance to the brush edge. The setters clamp their value and rebuild, so footprint,
 * outline and samples follow size, shape and feather.
 */
#include "processing/painting/PenSetup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Arithmetic.h"
#include "processing/painting/PolygonRaster.h"

namespace pixtrel {

namespace {

int32_t RoundToInt(double value) { return static_cast<int32_t>(RoundHalfEven(value)); }

// The round outline: 4n points on the circle of diameter Size, a quarter computed and turned.
std::vector<TPaintPoint> RoundOutline(double size) {
  const auto n = static_cast<int32_t>(std::ceil(size));
  std::vector<TPaintPoint> quarter(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double angle = static_cast<double>(i) / n * std::numbers::pi / 2;
    // Size 4: n = 4 and radius 2, and the angles 0 to 67.5 degrees give (2, 0), (2, 1), (1, 1),
    // (1, 2). The other three quarters are these points turned by 90 degrees.
    quarter[static_cast<size_t>(i)] = {RoundToInt(std::cos(angle) * size / 2), RoundToInt(std::sin(angle) * size / 2)};
  }
  std::vector<TPaintPoint> outline;
  outline.reserve(4 * quarter.size() + 1);
  for (const TPaintPoint p : quarter) outline.push_back(p);
  for (const TPaintPoint p : quarter) outline.push_back({-p.y, p.x});
  for (const TPaintPoint p : quarter) outline.push_back({-p.x, -p.y});
  for (const TPaintPoint p : quarter) outline.push_back({p.y, -p.x});
  return outline;
}

std::vector<TPaintPoint> SquareOutline(double size) {
  const auto c = static_cast<int32_t>(-std::floor(size / 2));
  // Size 11 gives corners -5 and 5. An even size such as 4 gives -2 and 1, so the extra pixel lies
  // on the negative side.
  const auto e = static_cast<int32_t>(size + c - 1);
  return {{c, c}, {c, e}, {e, e}, {e, c}};
}

int32_t WeightOf(const TPenSetup& pen, int32_t dx, int32_t dy) {
  if (pen.feather <= 0) return 0;
  const double fromCentre = pen.shape == TBrushShape::Round ? std::sqrt(static_cast<double>(dx * dx + dy * dy))
                                                            : std::max(std::abs(dx), std::abs(dy));
  const double edgeDistance = std::max(0.0, pen.size / 2 - fromCentre);
  if (edgeDistance > pen.feather) return 0;
  // Weight is the old pixel's share and is highest at the rim. With size 11 and feather 3 on a
  // round brush, distance 5 gives 256 - 96 = 160 and distance 4 gives 96; from 2.5 inwards the
  // weight is 0.
  return 256 - RoundToInt(256 * (edgeDistance + 1) / (pen.feather + 1));
}

}  // namespace

void TPenSetup::BuildBrush() {
  outline.clear();
  if (size > 1) {
    outline = shape == TBrushShape::Round ? RoundOutline(size) : SquareOutline(size);
    // Repeating the first point closes the polygon, as FillPolygon expects.
    outline.push_back(outline.front());
  }
  // Size 11 gives side 13 with centre 6. Size 1 gives side 3 with only the centre set.
  const int32_t side = 2 * static_cast<int32_t>(std::ceil(size / 2 + 1)) - 1;
  const int32_t centre = side / 2;
  std::vector<uint8_t> grid;
  if (outline.empty()) {
    grid.assign(static_cast<size_t>(side) * side, 0);
    grid[static_cast<size_t>(centre) * side + centre] = 1;
  } else {
    std::vector<TPaintPoint> shifted = outline;
    for (TPaintPoint& p : shifted) p = {p.x + centre, p.y + centre};
    grid = FillPolygon(shifted, side);
  }
  footprint.clear();
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x)
      if (grid[static_cast<size_t>(y) * side + x] != 0)
        footprint.push_back({x - centre, y - centre, WeightOf(*this, x - centre, y - centre)});
  samples.assign(footprint.size(), 0);
}

void TPenSetup::SelectTool(TPaintTool newTool) {
  tool = newTool;
  if ((newTool == TPaintTool::Fill || newTool == TPaintTool::SelectionWand) && size != 1) {
    size = 1;
    feather = 0;
    BuildBrush();
  }
}

void TPenSetup::SetSize(double newSize) {
  size = std::clamp(newSize, 1.0, kMaxSize);
  // For example, a feather of 5 on a size-3 brush drops to 2.
  feather = std::min(size - 1, feather);
  BuildBrush();
}

void TPenSetup::SetFeather(double newFeather) {
  feather = std::clamp(newFeather, 0.0, kMaxFeather);
  BuildBrush();
}

TColor BlendColor(TColor newColor, TColor oldColor, int32_t weight) {
  return MakeColor(BlendChannel(RedOf(newColor), RedOf(oldColor), weight),
                   BlendChannel(GreenOf(newColor), GreenOf(oldColor), weight),
                   BlendChannel(BlueOf(newColor), BlueOf(oldColor), weight));
}

}  // namespace pixtrel
