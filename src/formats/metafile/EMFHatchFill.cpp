// Filling with a hatched brush: the shape's pixels as a region, each row's runs split where the
// hatch lines begin and end.
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/HatchBrush.h"
#include "formats/metafile/MetafileStretch.h"

namespace pixtrel {

void TEMFVectorPainter::FillHatched(const std::vector<TContour>& contours) {
  const TClipRegion shape = RegionOfContours(contours, state_.fillRule, picture_.Width(), picture_.Height(), budget_);
  const auto style = static_cast<THatchStyle>(state_.brush.hatch);
  TPaintTarget target = Target();
  for (int32_t y = 0; y < shape.Height(); ++y) {
    const int64_t deviceY = picturePlace_.DeviceRow(y);
    for (const TSpan& span : shape.Row(y)) {
      budget_.Spend(int64_t{span.right} - span.left);
      int64_t runStart = span.left;
      bool onLine = OnHatchLine(style, picturePlace_.DeviceColumn(span.left), deviceY);
      for (int64_t x = int64_t{span.left} + 1; x <= span.right; ++x) {
        const bool next = x < span.right && OnHatchLine(style, picturePlace_.DeviceColumn(x), deviceY);
        if (x < span.right && next == onLine) continue;
        PaintHatchRun(target, y, runStart, x, onLine);
        runStart = x;
        onLine = next;
      }
    }
  }
}

// Lines take the brush's colour; the gaps between them the background colour, when the
// background mode (the one text uses too) is opaque.
void TEMFVectorPainter::PaintHatchRun(TPaintTarget& target, int64_t y, int64_t from, int64_t to, bool onLine) {
  if (onLine)
    target.PaintSpan(y, from, to, state_.brush.color);
  else if (state_.text.opaqueBackground)
    target.PaintSpan(y, from, to, state_.text.backColor);
}

}  // namespace pixtrel
