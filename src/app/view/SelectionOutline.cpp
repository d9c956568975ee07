/*
 * Draws selection outlines dot by dot into a back buffer. Every dot goes through PlotDot, which
 * clips it to the buffer and picks black or white from its scrolled view position. DrawDottedLine
 * walks Bresenham steps between client points and is used by the rectangle and the mask outline;
 * the ellipse plots its points directly. DrawSelection dispatches on the selection: nothing
 * without one, the mask outline for kMaskSelection, otherwise a rectangle or an ellipse through
 * the screen positions of the corner pixels.
 */
#include "app/view/SelectionOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

constexpr int32_t kChannels = 3;

void PlotDot(TLinearBitmap& backBuffer, const TViewGeometry& view, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= backBuffer.Width() || y >= backBuffer.Height()) return;
  const uint8_t level = IsDarkDot(x + view.ScrollX(), y + view.ScrollY()) ? 0 : 255;
  // Only the first three bytes of the pixel are written, so the buffer must have at least three
  // bytes per pixel.
  uint8_t* pixel = backBuffer.PixelAddress(x, y);
  pixel[0] = pixel[1] = pixel[2] = level;
}

void DrawRectangle(TLinearBitmap& backBuffer, const TViewGeometry& view, const TSelectionRect& rect) {
  const TViewPoint a = view.ImageToScreen({rect.left, rect.top});
  const TViewPoint b = view.ImageToScreen({rect.right, rect.bottom});
  // Adjacent sides share their corner dots. These are plotted twice with the same level, so the
  // overlap changes nothing.
  DrawDottedLine(backBuffer, view, {a.x, a.y}, {b.x, a.y});
  DrawDottedLine(backBuffer, view, {b.x, a.y}, {b.x, b.y});
  DrawDottedLine(backBuffer, view, {b.x, b.y}, {a.x, b.y});
  DrawDottedLine(backBuffer, view, {a.x, b.y}, {a.x, a.y});
}

void DrawEllipse(TLinearBitmap& backBuffer, const TViewGeometry& view, const TSelectionRect& rect) {
  const TViewPoint a = view.ImageToScreen({rect.left, rect.top});
  const TViewPoint b = view.ImageToScreen({rect.right, rect.bottom});
  // The box is taken between the screen points of the corner pixels: a at (10,10) and b at (30,20)
  // give centre (20,15) and radii 10 and 5.
  const double centreX = (a.x + b.x) / 2.0, centreY = (a.y + b.y) / 2.0;
  const double radiusX = std::abs(b.x - a.x) / 2.0, radiusY = std::abs(b.y - a.y) / 2.0;
  // Enough steps that neighbouring points are at most one pixel apart.
  const int32_t steps = std::max(8, static_cast<int32_t>(std::ceil(2 * std::numbers::pi * std::max(radiusX, radiusY))));
  // A largest radius of 10 gives ceil(20π) = 63 points. A degenerate box still gets 8 points,
  // which may all round to one pixel.
  for (int32_t i = 0; i < steps; ++i) {
    const double angle = 2 * std::numbers::pi * i / steps;
    PlotDot(backBuffer, view, static_cast<int32_t>(std::lround(centreX + radiusX * std::cos(angle))),
            static_cast<int32_t>(std::lround(centreY + radiusY * std::sin(angle))));
  }
}

// Reads a mask that may be smaller than the image (then the rest counts as clear).
class TMaskReader {
public:
  explicit TMaskReader(const TLinearBitmap& mask) : mask_(mask) {}
  bool IsSet(int32_t x, int32_t y) const {
    // One byte is read per pixel in each row, which matches the Indexed8 check made in
    // DrawMaskOutline.
    return x >= 0 && y >= 0 && x < mask_.Width() && y < mask_.Height() && mask_.RowAddress(y)[x] != 0;
  }
  // Set pixels on the first or last row, or with a clear pixel above or below.
  bool IsHorizontalEdge(int32_t x, int32_t y) const {
    // Row 0 and the last row are edges even when their neighbours are set. Reads above or below
    // the mask count as clear through IsSet's bounds check.
    return IsSet(x, y) && (y == 0 || y == mask_.Height() - 1 || !IsSet(x, y - 1) || !IsSet(x, y + 1));
  }
  // Set pixels in the first or last column, or with a clear pixel left or right.
  bool IsVerticalEdge(int32_t x, int32_t y) const {
    return IsSet(x, y) && (x == 0 || x == mask_.Width() - 1 || !IsSet(x - 1, y) || !IsSet(x + 1, y));
  }

private:
  const TLinearBitmap& mask_;
};

struct TImageSpan {
  int32_t first;
  int32_t last;
};

// The image pixels the client area shows along one axis, one pixel of margin either side.
TImageSpan VisibleSpan(int32_t firstShown, int32_t lastShown, int32_t reduction, int32_t size) {
  // The end adds the reduction so that, in a reduced view, the image pixels folded into the last
  // client pixel are included. Example: shown 10..50 at reduction 2 in a size of 100 scans 9..52.
  return {std::max(0, firstShown - 1), std::min(size - 1, lastShown + reduction)};
}

void DrawMaskOutline(TLinearBitmap& backBuffer, const TViewGeometry& view, const TLinearBitmap& mask) {
  if (!mask.HasImage() || mask.PixelFormat() != TPixelFormat::Indexed8) return;
  const TMaskReader reader(mask);
  // The client corners mapped into image coordinates bound both scans, so a large mask costs only
  // its visible part.
  const TViewPoint topLeft = view.ScreenToImage({0, 0});
  const TViewPoint bottomRight = view.ScreenToImage({view.ClientWidth() - 1, view.ClientHeight() - 1});
  const TImageSpan columns = VisibleSpan(topLeft.x, bottomRight.x, view.Reduction(), mask.Width());
  const TImageSpan rows = VisibleSpan(topLeft.y, bottomRight.y, view.Reduction(), mask.Height());
  const auto line = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    DrawDottedLine(backBuffer, view, view.ImageToScreen({x0, y0}), view.ImageToScreen({x1, y1}));
  };
  // First pass: each row's runs of horizontal-edge pixels become one line per run.
  for (int32_t y = rows.first; y <= rows.last; ++y) {
    for (int32_t x = columns.first; x <= columns.last; ++x) {
      if (!reader.IsHorizontalEdge(x, y)) continue;
      const int32_t start = x;
      while (x + 1 <= columns.last && reader.IsHorizontalEdge(x + 1, y)) ++x;
      if (x > start) {
        line(start, y, x, y);
        continue;
      }
      // A single pixel: short strokes to the edge pixels diagonally below it, or a dot.
      bool joined = false;
      // Both diagonals can apply, which draws a V below a lone edge pixel on a stair-step outline.
      for (const int32_t dx : {-1, 1}) {
        if (reader.IsHorizontalEdge(x + dx, y + 1)) {
          line(x, y, x + dx, y + 1);
          joined = true;
        }
      }
      // A zero-length line plots just this one dot.
      if (!joined) line(x, y, x, y);
    }
  }
  // Second pass: each column's runs of vertical-edge pixels become lines. Single pixels yield
  // one-dot lines here too, so isolated pixels are plotted by both passes.
  for (int32_t x = columns.first; x <= columns.last; ++x) {
    for (int32_t y = rows.first; y <= rows.last; ++y) {
      if (!reader.IsVerticalEdge(x, y)) continue;
      const int32_t start = y;
      while (y + 1 <= rows.last && reader.IsVerticalEdge(x, y + 1)) ++y;
      line(x, start, x, y);
    }
  }
}

}  // namespace

// Even sums are dark: (0,0) is black and (1,0) is white, which gives a checkerboard of alternating
// dots.
bool IsDarkDot(int32_t viewX, int32_t viewY) { return ((viewX + viewY) & 1) == 0; }

void DrawDottedLine(TLinearBitmap& backBuffer, const TViewGeometry& view, TViewPoint from, TViewPoint to) {
  // Bresenham; the clipping is per dot, and lines longer than the view are cut to it first.
  const int32_t limit = std::max(backBuffer.Width(), backBuffer.Height()) + 2;
  // Only axis-parallel lines are clamped, because moving one end of a diagonal would change its
  // slope. A side from x = -100000 in a buffer up to 800 pixels wide starts at -802 instead.
  const auto clampCoordinate = [limit](int32_t v) { return std::clamp(v, -limit, 2 * limit); };
  if ((from.y == to.y) || (from.x == to.x)) {
    from = {clampCoordinate(from.x), clampCoordinate(from.y)};
    to = {clampCoordinate(to.x), clampCoordinate(to.y)};
  }
  // dy is kept negative, the all-octant form of Bresenham, with the error starting at dx + dy.
  const int32_t dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int32_t stepX = from.x < to.x ? 1 : -1, stepY = from.y < to.y ? 1 : -1;
  int32_t error = dx + dy;
  int32_t x = from.x, y = from.y;
  for (;;) {
    PlotDot(backBuffer, view, x, y);
    // Testing the end before stepping makes the line inclusive. Each pass moves x or y towards the
    // end, so the loop terminates.
    if (x == to.x && y == to.y) break;
    const int32_t twice = 2 * error;
    // Both tests can pass in one pass, which gives a diagonal step.
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void DrawSelection(TLinearBitmap& backBuffer, const TViewGeometry& view, const TSelectionRect& selection, uint8_t shape,
                   const TLinearBitmap* mask) {
  if (selection.left == kMaskSelection) {
    // A mask selection with no mask draws nothing.
    if (mask != nullptr) DrawMaskOutline(backBuffer, view, *mask);
    return;
  }
  // Any other negative Left means there is no selection.
  if (selection.left < 0) return;
  if (shape == kSelectionShapeEllipse)
    DrawEllipse(backBuffer, view, selection);
  else
    DrawRectangle(backBuffer, view, selection);
}

}  // namespace pixtrel
