/*
 * Reads fields and point lists out of one drawing record, with Need or NeedItems checking every
 * offset and count against the record's length before any byte is read, so an overrun raises
 * instead of reading past the record. A plain list is a count at offset 24 with its points right
 * after it. A list of lists gives a list count, a point total and the count of each list. All its
 * points are read in one block and then cut into lists. ToFigure and ToFigures turn the whole-unit
 * points into double points for drawing.
 */
#include "formats/metafile/EMFRecordPoints.h"

#include <algorithm>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

// Both kinds of list start after the record header and the bounds rectangle.
constexpr size_t kCountOffset = 24;

size_t PointBytes(TPointSize size) { return size == TPointSize::Long ? 8 : 4; }

TLogicalPoint ReadPoint(const uint8_t* p, TPointSize size) {
  if (size == TPointSize::Long) return {ReadLE32Signed(p), ReadLE32Signed(p + 4)};
  // Each 16-bit coordinate is cast to int16_t before it is widened, so a stored 0xFFFF becomes -1
  // rather than 65535.
  return {static_cast<int16_t>(ReadLE16(p)), static_cast<int16_t>(ReadLE16(p + 2))};
}

// Count points at Offset, checked to lie in the record.
TLogicalPolyline ReadPoints(const TEMFRecord& record, size_t offset, uint64_t count, TPointSize size) {
  // The check comes before the vector is allocated, so a huge count from the file is refused
  // before any memory is taken.
  record.NeedItems(offset, count, PointBytes(size));
  TLogicalPolyline points(static_cast<size_t>(count));
  for (size_t i = 0; i < points.size(); ++i) points[i] = ReadPoint(record.data + offset + i * PointBytes(size), size);
  return points;
}

}  // namespace

void TEMFRecord::Need(size_t offset, size_t count) const {
  // Offset is compared first so that bytes - offset cannot wrap around. For example, with bytes
  // 20, offset 16 and count 8, the check 8 > 4 raises.
  if (offset > bytes || count > bytes - offset) RaiseReadLessThanExpected();
}

void TEMFRecord::NeedItems(uint64_t offset, uint64_t count, size_t itemBytes) const {
  // For example, with bytes 40, offset 32 and itemBytes 8, at most (40 - 32) / 8 = 1 item fits.
  if (offset > bytes || count > (bytes - offset) / itemBytes) RaiseReadLessThanExpected();
}

int32_t TEMFRecord::Int32(size_t offset) const {
  Need(offset, 4);
  return ReadLE32Signed(data + offset);
}

uint32_t TEMFRecord::UInt32(size_t offset) const {
  Need(offset, 4);
  return ReadLE32(data + offset);
}

TLogicalFigure ToFigure(const TLogicalPolyline& points) {
  TLogicalFigure figure;
  figure.reserve(points.size());
  for (const TLogicalPoint& p : points) figure.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  return figure;
}

std::vector<TLogicalFigure> ToFigures(const std::vector<TLogicalPolyline>& lists) {
  std::vector<TLogicalFigure> figures;
  figures.reserve(lists.size());
  for (const TLogicalPolyline& list : lists) figures.push_back(ToFigure(list));
  return figures;
}

TLogicalPolyline ReadPointList(const TEMFRecord& record, TPointSize size) {
  return ReadPoints(record, kCountOffset + 4, record.UInt32(kCountOffset), size);
}

std::vector<TLogicalPolyline> ReadPointLists(const TEMFRecord& record, TPointSize size) {
  const uint32_t listCount = record.UInt32(kCountOffset);
  const uint32_t total = record.UInt32(kCountOffset + 4);
  const size_t countsOffset = kCountOffset + 8;
  record.NeedItems(countsOffset, listCount, 4);
  // For example, a listCount of 2 puts the counts at bytes 32 to 39 and the points from byte 40.
  size_t offset = countsOffset + size_t{listCount} * 4;
  // The total is checked first so that no list is read from beyond the record.
  const TLogicalPolyline all = ReadPoints(record, offset, total, size);
  std::vector<TLogicalPolyline> lists;
  uint64_t used = 0;
  for (uint32_t i = 0; i < listCount; ++i) {
    const uint32_t count = ReadLE32(record.data + countsOffset + size_t{i} * 4);
    // Used never exceeds total, so total - used cannot wrap, and no slice runs past the points
    // that were read.
    if (count > total - used) RaiseUnsupportedFileFormat();
    lists.emplace_back(all.begin() + static_cast<ptrdiff_t>(used), all.begin() + static_cast<ptrdiff_t>(used + count));
    used += count;
  }
  // Counts that add up to less than the total are refused as well.
  if (used != total) RaiseUnsupportedFileFormat();
  return lists;
}

}  // namespace pixtrel
