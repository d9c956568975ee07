/*
 * Draws metafile bitmaps by nearest pixel. Each function first bounds the picture pixels whose
 * centres the shape can cover and charges their count to the shared TDrawingBudget. It then maps
 * each open pixel centre back to one source pixel. Stretched rectangles map by one scale per axis;
 * skewed ones solve for the centre's place along Across and Down.
 */
#include "formats/metafile/MetafileStretch.h"

#include <algorithm>
#include <cmath>

#include "base/Exceptions.h"
#include "formats/metafile/PaintTarget.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// Work allowed per picture pixel. A 1000 x 1000 picture may draw 32,000,000 pixels in all.
constexpr int64_t kWorkPerPicturePixel = 32;
// Small pictures get the budget of a quarter-megapixel one.
constexpr int64_t kMinBudgetPixels = int64_t{1} << 18;

// The first pixel (0 ... Count) whose centre is at or after Edge.
int64_t FirstCentreAtOrAfter(double edge, int32_t count) {
  // Pixel x has its centre at x + 0.5, so the first centre at or after Edge is ceil(Edge - 0.5):
  // 2.5 gives 2 and 2.6 gives 3. The clamp keeps the result on the picture, so a shape wholly off
  // one side gives an empty range.
  return static_cast<int64_t>(std::clamp(std::ceil(edge - 0.5), 0.0, static_cast<double>(count)));
}

}  // namespace

TDrawingBudget::TDrawingBudget(int64_t picturePixels)
    : left_(std::max(kMinBudgetPixels, picturePixels) * kWorkPerPicturePixel) {}

void TDrawingBudget::Spend(int64_t pixels) {
  // Spending adds up over every draw that shares this budget. Only going below zero raises, so
  // spending exactly to zero still passes.
  left_ -= pixels;
  if (left_ < 0) RaiseErrorInBitmapData();
}

void DrawStretched(const TStretchedBitmap& bitmap, TPaintTarget& target, TDrawingBudget& budget) {
  const double width = bitmap.right - bitmap.left;
  const double height = bitmap.bottom - bitmap.top;
  // A zero-sized or non-finite rectangle draws nothing, before it can give infinite or NaN steps.
  if (!(width != 0 && height != 0 && std::isfinite(width) && std::isfinite(height))) return;
  // Min and max make a mirrored rectangle cover the same pixels as its unmirrored form. For
  // example, left 0.3 and right 2.8 give columns 0 ... 2 (centres 0.5, 1.5 and 2.5).
  const int64_t x0 = FirstCentreAtOrAfter(std::min(bitmap.left, bitmap.right), target.Width());
  const int64_t x1 = FirstCentreAtOrAfter(std::max(bitmap.left, bitmap.right), target.Width());
  const int64_t y0 = FirstCentreAtOrAfter(std::min(bitmap.top, bitmap.bottom), target.Height());
  const int64_t y1 = FirstCentreAtOrAfter(std::max(bitmap.top, bitmap.bottom), target.Height());
  if (x0 >= x1 || y0 >= y1) return;
  // The whole box is charged before drawing, including pixels the clip later closes.
  budget.Spend((x1 - x0) * (y1 - y0));
  // Negative steps walk a mirrored rectangle's source backwards from its far edge.
  const double stepX = static_cast<double>(bitmap.sourceWidth) / width;
  const double stepY = static_cast<double>(bitmap.sourceHeight) / height;
  const TLinearBitmap& source = bitmap.source;
  for (int64_t y = y0; y < y1; ++y) {
    const double sy = static_cast<double>(bitmap.sourceY) + (static_cast<double>(y) + 0.5 - bitmap.top) * stepY;
    // The negated test also rejects NaN, and rows that sample outside the source stay as they
    // were.
    if (!(sy >= 0 && sy < source.Height())) continue;
    const uint8_t* sourceRow = source.Row(static_cast<int32_t>(sy));
    uint8_t* dest = target.Picture().Row(static_cast<int32_t>(y));
    target.ForEachOpenRun(y, x0, x1, [&](int64_t from, int64_t to) {
      for (int64_t x = from; x < to; ++x) {
        const double sx = static_cast<double>(bitmap.sourceX) + (static_cast<double>(x) + 0.5 - bitmap.left) * stepX;
        if (!(sx >= 0 && sx < source.Width())) continue;
        // Each Bgr24 pixel is three bytes, so column x starts at byte x * 3 in both rows.
        std::copy_n(sourceRow + static_cast<int64_t>(sx) * 3, 3, dest + x * 3);
      }
    });
  }
}

void DrawSkewed(const TSkewedBitmap& bitmap, TPaintTarget& target, TDrawingBudget& budget) {
  // This is the determinant of the matrix whose columns are Across and Down. Zero means a flat
  // parallelogram, which draws nothing.
  const double determinant = bitmap.acrossX * bitmap.downY - bitmap.acrossY * bitmap.downX;
  if (!(determinant != 0 && std::isfinite(determinant))) return;
  // The four corners bound the candidate box. The whole box is charged, though only pixels inside
  // the parallelogram are written.
  const double xs[] = {bitmap.originX, bitmap.originX + bitmap.acrossX, bitmap.originX + bitmap.downX,
                       bitmap.originX + bitmap.acrossX + bitmap.downX};
  const double ys[] = {bitmap.originY, bitmap.originY + bitmap.acrossY, bitmap.originY + bitmap.downY,
                       bitmap.originY + bitmap.acrossY + bitmap.downY};
  const int64_t x0 = FirstCentreAtOrAfter(*std::min_element(xs, xs + 4), target.Width());
  const int64_t x1 = FirstCentreAtOrAfter(*std::max_element(xs, xs + 4), target.Width());
  const int64_t y0 = FirstCentreAtOrAfter(*std::min_element(ys, ys + 4), target.Height());
  const int64_t y1 = FirstCentreAtOrAfter(*std::max_element(ys, ys + 4), target.Height());
  if (x0 >= x1 || y0 >= y1) return;
  budget.Spend((x1 - x0) * (y1 - y0));
  const TLinearBitmap& source = bitmap.source;
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* dest = target.Picture().Row(static_cast<int32_t>(y));
    const double dy = static_cast<double>(y) + 0.5 - bitmap.originY;
    target.ForEachOpenRun(y, x0, x1, [&](int64_t from, int64_t to) {
      for (int64_t x = from; x < to; ++x) {
        // The pixel's centre as fractions along Across and Down.
        const double dx = static_cast<double>(x) + 0.5 - bitmap.originX;
        // Cramer's rule solves dx = along * acrossX + down * downX and dy = along * acrossY + down
        // * downY. For example, Across (4, 0) and Down (0, 2) give determinant 8, and dx 2, dy 1
        // give along 0.5 and down 0.5.
        const double along = (dx * bitmap.downY - dy * bitmap.downX) / determinant;
        const double down = (bitmap.acrossX * dy - bitmap.acrossY * dx) / determinant;
        // A centre exactly on the far edge along Across or Down stays outside.
        if (!(along >= 0 && along < 1 && down >= 0 && down < 1)) continue;
        const double sx = static_cast<double>(bitmap.sourceX) + along * static_cast<double>(bitmap.sourceWidth);
        const double sy = static_cast<double>(bitmap.sourceY) + down * static_cast<double>(bitmap.sourceHeight);
        // The source part may reach past the bitmap; such samples leave the picture pixel
        // unchanged.
        if (!(sx >= 0 && sx < source.Width() && sy >= 0 && sy < source.Height())) continue;
        std::copy_n(source.Row(static_cast<int32_t>(sy)) + static_cast<int64_t>(sx) * 3, 3, dest + x * 3);
      }
    });
  }
}

// The target has no clip and the default copy-pen operation, so every picture pixel is open.
void DrawStretched(const TStretchedBitmap& bitmap, TLinearBitmap& picture, TDrawingBudget& budget) {
  TPaintTarget target(picture);
  DrawStretched(bitmap, target, budget);
}

}  // namespace pixtrel
