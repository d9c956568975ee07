// Clipping: rectangles in logical units, regions in device units and paths, joined with the
// clip in use; every later paint keeps inside the clip.
#include <cmath>
#include <memory>

#include "base/Exceptions.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileStretch.h"

namespace pixtrel {

namespace {

// Region data: its own header, then rectangles of four 32-bit fields.
constexpr size_t kRegionDataOffset = 16;
constexpr size_t kRegionHeaderBytes = 32;
constexpr size_t kRegionRectangleBytes = 16;

std::optional<TRegionOperation> RegionOperation(uint32_t mode) {
  switch (mode) {
    case 1: return TRegionOperation::And;
    case 2: return TRegionOperation::Or;
    case 3: return TRegionOperation::Xor;
    case 4: return TRegionOperation::Difference;
    case 5: return TRegionOperation::Copy;
    default: return std::nullopt;
  }
}

}  // namespace

bool TEMFVectorPainter::PlayClip(uint32_t type, const TEMFRecord& record) {
  switch (type) {
    case emf::kIntersectClipRectRecord: CombineClip(LogicalRectangleRegion(record), TRegionOperation::And); return true;
    case emf::kExcludeClipRectRecord:
      CombineClip(LogicalRectangleRegion(record), TRegionOperation::Difference);
      return true;
    case emf::kExtSelectClipRegionRecord: SelectClipRegion(record); return true;
    case emf::kSetMetaRegionRecord: SetMetaRegion(); return true;
    case emf::kOffsetClipRegionRecord:
      OffsetClip({static_cast<double>(record.Int32(8)), static_cast<double>(record.Int32(12))});
      return true;
    default: return false;
  }
}

void TEMFVectorPainter::CombineClip(const TClipRegion& region, TRegionOperation operation) {
  const int64_t clipSpans = state_.clip ? state_.clip->SpanCount() : picture_.Height();
  budget_.Spend(picture_.Height() + region.SpanCount() + clipSpans);
  // Without a clip, the whole picture is open: copying or intersecting gives the region itself.
  const bool regionAsIs = operation == TRegionOperation::Copy || (!state_.clip && operation == TRegionOperation::And);
  if (regionAsIs) return SetClip(regions_.Keep(region));
  if (state_.clip) return SetClip(regions_.Keep(Combine(*state_.clip, region, operation)));
  const TClipRegion whole = TClipRegion::Whole(picture_.Width(), picture_.Height());
  SetClip(regions_.Keep(Combine(whole, region, operation)));
}

void TEMFVectorPainter::SetClip(std::shared_ptr<const TClipRegion> clip) {
  state_.clip = std::move(clip);
  if (!state_.metaClip || !state_.clip) {
    state_.paintClip = state_.clip ? state_.clip : state_.metaClip;
    return;
  }
  budget_.Spend(picture_.Height() + state_.clip->SpanCount() + state_.metaClip->SpanCount());
  state_.paintClip = regions_.Keep(Combine(*state_.metaClip, *state_.clip, TRegionOperation::And));
}

void TEMFVectorPainter::SetMetaRegion() {
  state_.metaClip = state_.paintClip;
  SetClip(nullptr);
}

// Right and bottom edges lie outside, as with every rectangle the records give.
TClipRegion TEMFVectorPainter::LogicalRectangleRegion(const TEMFRecord& record) {
  record.Need(8, 16);
  const double left = record.Int32(8), top = record.Int32(12), right = record.Int32(16), bottom = record.Int32(20);
  const TContour corners{CornerOf({left, top}), CornerOf({right, top}), CornerOf({right, bottom}),
                         CornerOf({left, bottom})};
  return RegionOfContours({corners}, TFillRule::NonZero, picture_.Width(), picture_.Height(), budget_);
}

void TEMFVectorPainter::ClipToPath(uint32_t mode) {
  const std::optional<TRegionOperation> operation = RegionOperation(mode);
  if (!operation) return;
  std::vector<TContour> contours;
  for (const TPathFigure& figure : path_.Figures()) {
    TContour& corners = contours.emplace_back();
    for (const TPointF& p : figure.points) corners.push_back(Corner(p.x, p.y));
  }
  CombineClip(RegionOfContours(contours, state_.fillRule, picture_.Width(), picture_.Height(), budget_), *operation);
}

// Size of the region data, mode, then the data. Copying no region at all ends clipping.
void TEMFVectorPainter::SelectClipRegion(const TEMFRecord& record) {
  const uint32_t dataBytes = record.UInt32(8);
  const std::optional<TRegionOperation> operation = RegionOperation(record.UInt32(12));
  if (!operation) return;
  if (dataBytes < kRegionHeaderBytes) {
    if (*operation == TRegionOperation::Copy) SetClip(nullptr);
    return;
  }
  record.Need(kRegionDataOffset, dataBytes);
  const uint32_t count = record.UInt32(kRegionDataOffset + 8);
  if (count > (dataBytes - kRegionHeaderBytes) / kRegionRectangleBytes) RaiseReadLessThanExpected();
  budget_.Spend(int64_t{count} + 1);
  std::vector<TContour> rectangles;
  rectangles.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = kRegionDataOffset + kRegionHeaderBytes + size_t{i} * kRegionRectangleBytes;
    const double left = record.Int32(at), top = record.Int32(at + 4);
    const double right = record.Int32(at + 8), bottom = record.Int32(at + 12);
    rectangles.push_back({Corner(left, top), Corner(right, top), Corner(right, bottom), Corner(left, bottom)});
  }
  // The rectangles of region data do not overlap; where a file has them overlap, they join.
  CombineClip(RegionOfContours(rectangles, TFillRule::NonZero, picture_.Width(), picture_.Height(), budget_),
              *operation);
}

// The offset is logical; the clip moves by whole picture pixels.
void TEMFVectorPainter::OffsetClip(const TLogicalPointF& offset) {
  if (!state_.clip) return;
  const TLogicalPointF world = state_.world.ApplyLinear(offset);
  const double dx = std::round(world.x * state_.mapping.ScaleX() * picturePlace_.ScaleX());
  const double dy = std::round(world.y * state_.mapping.ScaleY() * picturePlace_.ScaleY());
  if (!(std::abs(dx) < 1e9 && std::abs(dy) < 1e9)) return;
  budget_.Spend(picture_.Height() + state_.clip->SpanCount());
  SetClip(regions_.Keep(state_.clip->Offset(static_cast<int64_t>(dx), static_cast<int64_t>(dy))));
}

}  // namespace pixtrel
