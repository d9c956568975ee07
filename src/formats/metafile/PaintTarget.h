#pragma once
// Where every paint of a metafile lands: the picture, seen through the clip region, each pixel
// mixed with the paint colour by the raster operation in use.
#include <algorithm>
#include <cstdint>

#include "formats/metafile/ClipRegion.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// The sixteen ways of mixing a pen or brush with the picture, numbered 1 ... 16 as metafiles
// number them; 13 copies the pen.
namespace rop2 {
constexpr uint32_t kBlack = 1;
constexpr uint32_t kCopyPen = 13;
constexpr uint32_t kWhite = 16;
constexpr bool IsValid(uint32_t operation) { return operation >= kBlack && operation <= kWhite; }
}  // namespace rop2

// One byte of the picture mixed with one byte of the paint under Operation (1 ... 16): bit
// (2 * paint + picture) of Operation - 1, taken bit by bit.
uint8_t MixRop2(uint32_t operation, uint8_t paint, uint8_t picture);

class TPaintTarget {
public:
  // Clip may be null: then the whole picture is open. Picture is Bgr24.
  explicit TPaintTarget(TLinearBitmap& picture, const TClipRegion* clip = nullptr, uint32_t operation = rop2::kCopyPen)
      : picture_(picture), clip_(clip), operation_(rop2::IsValid(operation) ? operation : rop2::kCopyPen) {}

  int32_t Width() const { return picture_.Width(); }
  int32_t Height() const { return picture_.Height(); }
  TLinearBitmap& Picture() { return picture_; }

  // Calls Paint(From, To) for every run of pixels From ... To - 1 of row Y within Left ...
  // Right - 1 that the picture and the clip leave open.
  template <typename TPaint>
  void ForEachOpenRun(int64_t y, int64_t left, int64_t right, TPaint paint) const {
    if (y < 0 || y >= Height()) return;
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, Width());
    if (left >= right) return;
    if (!clip_) {
      paint(left, right);
      return;
    }
    for (const TSpan& span : clip_->Row(static_cast<int32_t>(y))) {
      const int64_t from = std::max<int64_t>(left, span.left);
      const int64_t to = std::min<int64_t>(right, span.right);
      if (from < to) paint(from, to);
    }
  }

  // Mixes Color into pixels Left ... Right - 1 of row Y.
  void PaintSpan(int64_t y, int64_t left, int64_t right, TColor color);

private:
  TLinearBitmap& picture_;
  const TClipRegion* clip_;
  uint32_t operation_;
};

}  // namespace pixtrel
