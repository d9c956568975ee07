/*
 * Keeps a region as one vector of half-open runs per row. Add appends runs clipped to the picture
 * without ordering them, and Normalize sorts and merges each row. CombineRow needs rows that are
 * sorted and apart: it pools the edges of both rows, and between two neighbouring edges membership
 * in each region is constant, so one Keeps test per interval decides it. Combine, Offset and Whole
 * build new regions through Add.
 */
#include "formats/metafile/ClipRegion.h"

#include <algorithm>

namespace pixtrel {

namespace {

bool Keeps(TRegionOperation operation, bool inA, bool inB) {
  switch (operation) {
    case TRegionOperation::And: return inA && inB;
    case TRegionOperation::Or: return inA || inB;
    case TRegionOperation::Xor: return inA != inB;
    case TRegionOperation::Difference: return inA && !inB;
    case TRegionOperation::Copy: return inB;
  }
  // Reached only by a value outside the listed operations, which keeps nothing.
  return false;
}

// Appends Left ... Right to Runs, joining it to the last run when they touch.
void Append(std::vector<TSpan>& runs, int32_t left, int32_t right) {
  if (left >= right) return;
  // Runs that touch or overlap merge: [0,3) then [3,5) gives [0,5). The max keeps the end when the
  // new run lies inside the last one.
  if (!runs.empty() && runs.back().right >= left) {
    runs.back().right = std::max(runs.back().right, right);
    return;
  }
  runs.push_back({left, right});
}

// One row of Combine: walks the edges of both rows in order.
std::vector<TSpan> CombineRow(const std::vector<TSpan>& a, const std::vector<TSpan>& b, TRegionOperation operation) {
  std::vector<int32_t> edges;
  edges.reserve(2 * (a.size() + b.size()));
  for (const TSpan& s : a) edges.push_back(s.left), edges.push_back(s.right);
  for (const TSpan& s : b) edges.push_back(s.left), edges.push_back(s.right);
  std::sort(edges.begin(), edges.end());
  // Duplicate edges are removed, so no interval is empty.
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<TSpan> result;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    const int32_t x = edges[i];
    while (ia < a.size() && a[ia].right <= x) ++ia;
    while (ib < b.size() && b[ib].right <= x) ++ib;
    // Runs ending at or before x were skipped, so the current run holds x exactly when it starts
    // at or before x. For a = [2,5) and b = [4,8), the edges 2, 4, 5, 8 give And = [4,5).
    const bool inA = ia < a.size() && a[ia].left <= x;
    const bool inB = ib < b.size() && b[ib].left <= x;
    if (Keeps(operation, inA, inB)) Append(result, x, edges[i + 1]);
  }
  return result;
}

}  // namespace

// Negative sizes become 0, and there is one run list per row.
TClipRegion::TClipRegion(int32_t width, int32_t height)
    : width_(std::max(0, width)), height_(std::max(0, height)), rows_(static_cast<size_t>(height_)) {}

TClipRegion TClipRegion::Whole(int32_t width, int32_t height) {
  TClipRegion region(width, height);
  for (int32_t y = 0; y < region.height_; ++y) region.Add(y, 0, width);
  return region;
}

int64_t TClipRegion::SpanCount() const {
  int64_t count = 0;
  for (const std::vector<TSpan>& row : rows_) count += static_cast<int64_t>(row.size());
  return count;
}

int64_t TClipRegion::MemoryBytes() const {
  // Each row's own allocation costs a few words beyond its runs.
  constexpr int64_t kAllocationBytes = 32;
  // An estimate: the outer vector's capacity plus, for each row that allocated, its capacity and a
  // fixed overhead.
  int64_t bytes = static_cast<int64_t>(rows_.capacity() * sizeof(std::vector<TSpan>));
  for (const std::vector<TSpan>& row : rows_)
    if (row.capacity() > 0) bytes += kAllocationBytes + static_cast<int64_t>(row.capacity() * sizeof(TSpan));
  return bytes;
}

void TClipRegion::Add(int32_t y, int64_t left, int64_t right) {
  // Rows outside the picture are dropped. Left and right are clipped in 64 bits, so shifted values
  // fit int32 after clipping.
  if (y < 0 || y >= height_) return;
  left = std::max<int64_t>(left, 0);
  right = std::min<int64_t>(right, width_);
  if (left < right) rows_[static_cast<size_t>(y)].push_back({static_cast<int32_t>(left), static_cast<int32_t>(right)});
}

void TClipRegion::Normalize() {
  for (std::vector<TSpan>& row : rows_) {
    // Sorting by left is enough, because Append merges any overlap that follows.
    std::sort(row.begin(), row.end(), [](const TSpan& l, const TSpan& r) { return l.left < r.left; });
    std::vector<TSpan> merged;
    merged.reserve(row.size());
    for (const TSpan& s : row) Append(merged, s.left, s.right);
    row = std::move(merged);
  }
}

TClipRegion TClipRegion::Offset(int64_t dx, int64_t dy) const {
  TClipRegion moved(width_, height_);
  for (int32_t y = 0; y < height_; ++y) {
    // Computed in 64 bits; rows moved outside the picture are lost, and Add clips the shifted
    // columns.
    const int64_t to = y + dy;
    if (to < 0 || to >= height_) continue;
    for (const TSpan& s : Row(y)) moved.Add(static_cast<int32_t>(to), s.left + dx, s.right + dx);
  }
  return moved;
}

TClipRegion Combine(const TClipRegion& a, const TClipRegion& b, TRegionOperation operation) {
  // The result takes a's size, and b's rows are read with a's row numbers, so b must be at least
  // as tall.
  TClipRegion result(a.Width(), a.Height());
  for (int32_t y = 0; y < a.Height(); ++y)
    for (const TSpan& s : CombineRow(a.Row(y), b.Row(y), operation)) result.Add(y, s.left, s.right);
  return result;
}

}  // namespace pixtrel
