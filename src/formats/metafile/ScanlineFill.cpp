#include "formats/metafile/ScanlineFill.h"

#include <algorithm>
#include <cmath>

#include "formats/metafile/MetafileStretch.h"
#include "formats/metafile/PaintTarget.h"

namespace pixtrel {

namespace {

// An edge that is not horizontal, from its upper to its lower end.
struct TEdge {
  double topY, bottomY;
  double xAtTop, slope;  // x = xAtTop + (y - topY) * slope
  int direction;         // +1 going down in the contour's order, -1 going up
};

struct TCrossing {
  double x;
  int direction;
};

bool IsFinite(const TContour& contour) {
  return std::all_of(contour.begin(), contour.end(),
                     [](const TPointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

std::vector<TEdge> EdgesOf(const std::vector<TContour>& contours) {
  std::vector<TEdge> edges;
  for (const TContour& contour : contours) {
    if (contour.size() < 2 || !IsFinite(contour)) continue;
    for (size_t i = 0; i < contour.size(); ++i) {
      TPointF a = contour[i];
      TPointF b = contour[(i + 1) % contour.size()];
      if (a.y == b.y) continue;
      int direction = 1;
      if (a.y > b.y) std::swap(a, b), direction = -1;
      edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), direction});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const TEdge& l, const TEdge& r) { return l.topY < r.topY; });
  return edges;
}

// The first pixel whose centre is at or after X, kept within -1 ... Width + 1.
int64_t FirstCentreAtOrAfter(double x, int32_t width) {
  return static_cast<int64_t>(std::ceil(std::clamp(x, -1.0, static_cast<double>(width) + 1.0) - 0.5));
}

// Calls Span(First, End) for the pixels of one row inside the crossings under Rule, clipped
// to Width.
template <typename TOnSpan>
void SpansOfRow(std::vector<TCrossing>& crossings, TFillRule rule, int32_t width, TOnSpan onSpan) {
  std::sort(crossings.begin(), crossings.end(), [](const TCrossing& l, const TCrossing& r) { return l.x < r.x; });
  int winding = 0;
  for (size_t i = 0; i + 1 < crossings.size(); ++i) {
    winding += rule == TFillRule::EvenOdd ? 1 : crossings[i].direction;
    const bool inside = rule == TFillRule::EvenOdd ? (winding % 2) != 0 : winding != 0;
    if (!inside) continue;
    const int64_t first = std::max<int64_t>(0, FirstCentreAtOrAfter(crossings[i].x, width));
    const int64_t last = std::min<int64_t>(width, FirstCentreAtOrAfter(crossings[i + 1].x, width));
    if (first >= last) continue;
    onSpan(first, last);
  }
}

// Calls Span(Y, First, End) for the pixels of every row of a Width x Height picture whose
// centre lies inside Contours under Rule. The edges and the rows they cross are spent from
// Budget; the pixels of the spans are up to the caller.
template <typename TOnSpan>
void ScanContours(const std::vector<TContour>& contours, TFillRule rule, int32_t width, int32_t height,
                  TDrawingBudget& budget, TOnSpan onSpan) {
  const std::vector<TEdge> edges = EdgesOf(contours);
  // Shapes wholly outside the picture still cost their edges: many of them must not run free.
  budget.Spend(static_cast<int64_t>(edges.size()) + 1);
  if (edges.empty()) return;
  double bottom = edges.front().bottomY;
  for (const TEdge& edge : edges) bottom = std::max(bottom, edge.bottomY);
  // Rows whose centre lies within the edges' reach, clipped to the picture.
  const int64_t firstRow = FirstCentreAtOrAfter(edges.front().topY, height);
  const int64_t endRow = FirstCentreAtOrAfter(bottom, height);
  std::vector<const TEdge*> active;
  std::vector<TCrossing> crossings;
  size_t next = 0;
  for (int64_t y = std::max<int64_t>(0, firstRow); y < std::min<int64_t>(height, endRow); ++y) {
    const double centre = static_cast<double>(y) + 0.5;
    while (next < edges.size() && edges[next].topY <= centre) active.push_back(&edges[next++]);
    std::erase_if(active, [centre](const TEdge* e) { return e->bottomY <= centre; });
    budget.Spend(static_cast<int64_t>(active.size()) + 1);
    crossings.clear();
    for (const TEdge* e : active) crossings.push_back({e->xAtTop + (centre - e->topY) * e->slope, e->direction});
    SpansOfRow(crossings, rule, width, [&](int64_t first, int64_t last) { onSpan(y, first, last); });
  }
}

}  // namespace

void FillContours(const std::vector<TContour>& contours, TFillRule rule, TColor color, TPaintTarget& target,
                  TDrawingBudget& budget) {
  ScanContours(contours, rule, target.Width(), target.Height(), budget, [&](int64_t y, int64_t first, int64_t last) {
    budget.Spend(last - first);
    target.PaintSpan(y, first, last, color);
  });
}

TClipRegion RegionOfContours(const std::vector<TContour>& contours, TFillRule rule, int32_t width, int32_t height,
                             TDrawingBudget& budget) {
  TClipRegion region(width, height);
  ScanContours(contours, rule, width, height, budget,
               [&](int64_t y, int64_t first, int64_t last) { region.Add(static_cast<int32_t>(y), first, last); });
  region.Normalize();
  return region;
}

}  // namespace pixtrel
