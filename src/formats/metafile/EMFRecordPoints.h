#pragma once
// Reading the fields and point lists of enhanced metafile drawing records, every count checked
// against the record's length before a point is read.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {

struct TLogicalPoint {
  int32_t x = 0;
  int32_t y = 0;
};

using TLogicalPolyline = std::vector<TLogicalPoint>;

// A point of a shape in logical units, where curves, arcs and glyph outlines fall between the
// whole units that records give.
struct TLogicalPointF {
  double x = 0;
  double y = 0;
};

// An outline or line of a shape in logical units; whether it closes is up to whoever draws it.
using TLogicalFigure = std::vector<TLogicalPointF>;

TLogicalFigure ToFigure(const TLogicalPolyline& points);
std::vector<TLogicalFigure> ToFigures(const std::vector<TLogicalPolyline>& lists);

// One record: its bytes, header included.
struct TEMFRecord {
  const uint8_t* data;
  size_t bytes;

  // Raises EInOutError "Read less than expected" when the record ends before Offset + Count.
  void Need(size_t offset, size_t count) const;
  // The same for Count items of ItemBytes each at Offset, checked by division so that no
  // count overflows.
  void NeedItems(uint64_t offset, uint64_t count, size_t itemBytes) const;
  int32_t Int32(size_t offset) const;
  uint32_t UInt32(size_t offset) const;
};

// Points as 32-bit or as 16-bit pairs.
enum class TPointSize { Long, Short };

// The point list of a polygon or polyline record: bounds, count, points.
TLogicalPolyline ReadPointList(const TEMFRecord& record, TPointSize size);

// The lists of a poly-polygon or poly-polyline record: bounds, list count, point total, the
// count of each list, then all points. Raises EUnsupportedFileFormat "Unsupported file format"
// when the counts do not add up to the total.
std::vector<TLogicalPolyline> ReadPointLists(const TEMFRecord& record, TPointSize size);

}  // namespace pixtrel
