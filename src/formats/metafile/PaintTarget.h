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

// The 256 ways of mixing a bitmap with the brush and the picture, as bitmap records number
// them in bits 16 ... 23 of their raster operation: bit (4 * brush + 2 * bitmap + picture) of
// the code, taken bit by bit. 0xCC copies the bitmap.
namespace rop3 {
constexpr uint8_t kSourceCopy = 0xCC;
constexpr uint8_t CodeOf(uint32_t rasterOperation) { return static_cast<uint8_t>(rasterOperation >> 16); }
// Whether the result depends on the bitmap, and whether on the brush.
constexpr bool UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
constexpr bool UsesBrush(uint8_t code) { return (code >> 4) != (code & 0x0F); }
// The pen and brush operation (1 ... 16) that gives the same as Code, for codes that do not
// use the bitmap, with the brush as the paint.
constexpr uint32_t Rop2Of(uint8_t code) { return 1u + ((code & 0x03u) | ((code >> 2) & 0x0Cu)); }
}  // namespace rop3

uint8_t MixRop3(uint8_t code, uint8_t brush, uint8_t bitmap, uint8_t picture);

// How the pixels of a bitmap meet the picture: the operation's code and the brush it may use.
struct TBitmapMix {
  uint8_t code = rop3::kSourceCopy;
  TColor brush = 0;
  // Source and Dest are Bgr24 pixels; Dest takes the mix.
  void Apply(const uint8_t* source, uint8_t* dest) const {
    if (code == rop3::kSourceCopy) {
      dest[0] = source[0], dest[1] = source[1], dest[2] = source[2];
      return;
    }
    dest[0] = MixRop3(code, BlueOf(brush), source[0], dest[0]);
    dest[1] = MixRop3(code, GreenOf(brush), source[1], dest[1]);
    dest[2] = MixRop3(code, RedOf(brush), source[2], dest[2]);
  }
};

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
