#include "formats/metafile/EMFPenStyle.h"

#include <algorithm>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

enum : uint32_t {
  kDash = 1,
  kDot = 2,
  kDashDot = 3,
  kDashDotDot = 4,
  kUserStyle = 7,
  kAlternate = 8,
};
constexpr uint32_t kStyleMask = 0x0000000F;
constexpr uint32_t kTypeMask = 0x000F0000;
constexpr uint32_t kGeometricType = 0x00010000;

// The extended pen's fields after its bitmap fields: style, width, brush style, colour, hatch,
// then the count of its own lengths and the lengths.
constexpr size_t kUserCountOffset = 48;
constexpr size_t kUserLengthsOffset = 52;
constexpr uint32_t kMaxUserLengths = 16;

// Lengths of a thin pen, in device pixels.
std::vector<double> CosmeticDashes(uint32_t style) {
  switch (style) {
    case kDash: return {18, 6};
    case kDot: return {3, 3};
    case kDashDot: return {9, 6, 3, 6};
    case kDashDotDot: return {9, 3, 3, 3, 3, 3};
    case kAlternate: return {1, 1};
    default: return {};
  }
}

// Lengths of a wide pen, in pen widths.
std::vector<double> GeometricDashes(uint32_t style) {
  switch (style) {
    case kDash: return {3, 1};
    case kDot: return {1, 1};
    case kDashDot: return {3, 1, 1, 1};
    case kDashDotDot: return {3, 1, 1, 1, 1, 1};
    default: return {};
  }
}

}  // namespace

void SetPenStyle(TEMFPen& pen, uint32_t styleField) {
  pen.style = styleField & kStyleMask;
  pen.geometric = (styleField & kTypeMask) == kGeometricType;
}

bool HasUserStyle(const TEMFPen& pen) { return pen.style == kUserStyle; }

std::vector<uint32_t> ReadUserStyle(const TEMFRecord& record) {
  const uint32_t count = record.UInt32(kUserCountOffset);
  record.NeedItems(kUserLengthsOffset, count, 4);
  if (count > kMaxUserLengths) RaiseUnsupportedFileFormat();
  std::vector<uint32_t> lengths(count);
  for (uint32_t i = 0; i < count; ++i) lengths[i] = record.UInt32(kUserLengthsOffset + size_t{i} * 4);
  return lengths;
}

// A user style counts logical units on a wide pen and device pixels on a thin one. A pen
// record's pen (not an extended one) wider than a pixel draws its dashed styles solid.
std::vector<double> DeviceDashes(const TEMFPen& pen, double deviceWidth, double logicalScale) {
  if (pen.style == kUserStyle) {
    std::vector<double> lengths(pen.userStyle.begin(), pen.userStyle.end());
    if (pen.geometric)
      for (double& length : lengths) length *= logicalScale;
    return lengths;
  }
  if (!pen.geometric) return deviceWidth > 1 ? std::vector<double>{} : CosmeticDashes(pen.style);
  std::vector<double> lengths = GeometricDashes(pen.style);
  for (double& length : lengths) length *= deviceWidth;
  return lengths;
}

}  // namespace pixtrel
