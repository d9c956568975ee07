#pragma once
// The part of the picture a metafile may still paint: a set of pixels kept as sorted runs on
// each row, combined with other regions the way clipping records ask.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {

// Pixels Left ... Right - 1 of one row.
struct TSpan {
  int32_t left = 0;
  int32_t right = 0;
};

// How a new region joins the one in use.
enum class TRegionOperation { And, Or, Xor, Difference, Copy };

class TClipRegion {
public:
  // An empty region over a picture of Width x Height pixels.
  TClipRegion(int32_t width, int32_t height);
  // Every pixel of the picture.
  static TClipRegion Whole(int32_t width, int32_t height);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The runs of row Y, sorted and apart from each other.
  const std::vector<TSpan>& Row(int32_t y) const { return rows_[static_cast<size_t>(y)]; }
  // The runs of all rows together: what combining this region costs beyond its rows.
  int64_t SpanCount() const;
  // About what the region takes in memory, its rows' bookkeeping included.
  int64_t MemoryBytes() const;

  // Adds pixels Left ... Right - 1 of row Y, clipped to the picture; the rows keep their
  // order only after Normalize.
  void Add(int32_t y, int64_t left, int64_t right);
  void Normalize();

  // The region moved by DX, DY pixels; what leaves the picture is lost.
  TClipRegion Offset(int64_t dx, int64_t dy) const;

private:
  int32_t width_, height_;
  std::vector<std::vector<TSpan>> rows_;
};

// Combine(A, B) under Operation, row by row; Copy gives B. Both cover the same picture.
TClipRegion Combine(const TClipRegion& a, const TClipRegion& b, TRegionOperation operation);

}  // namespace pixtrel
