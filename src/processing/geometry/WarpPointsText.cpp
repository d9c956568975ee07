/*
 * Converts warp corners between text and TWarpCorners. ParseWarpPoints splits the text on ';' into
 * four entries, each entry on '>' into a corner and an optional target, and each point on ',' into
 * two trimmed numbers. Any malformed shape raises the same kBadPoints message. WarpCornersText
 * writes the plain form back, and ImageCorners gives a whole image's corners.
 */
#include "processing/geometry/WarpPointsText.h"

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

constexpr char kBadPoints[] = "Warp points must be four x,y or x,y>x,y pairs separated by \";\"";

// Only spaces and tabs are stripped from either end; any other character is left for TryStrToFloat
// to judge.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

TPointD ParsePoint(std::string_view text) {
  const std::vector<std::string_view> parts = SplitOn(text, ',');
  TPointD point;
  if (parts.size() != 2 || !TryStrToFloat(Trimmed(parts[0]), point.x) || !TryStrToFloat(Trimmed(parts[1]), point.y))
    throw Exception(kBadPoints);
  return point;
}

}  // namespace

TWarpPoints ParseWarpPoints(std::string_view text) {
  const std::vector<std::string_view> entries = SplitOn(text, ';');
  if (entries.size() != 4) throw Exception(kBadPoints);
  TWarpPoints points;
  TWarpCorners targets{};
  size_t withTarget = 0;
  for (size_t i = 0; i < 4; ++i) {
    const std::vector<std::string_view> pair = SplitOn(entries[i], '>');
    if (pair.empty() || pair.size() > 2) throw Exception(kBadPoints);
    points.corners[i] = ParsePoint(pair[0]);
    if (pair.size() == 2) {
      targets[i] = ParsePoint(pair[1]);
      ++withTarget;
    }
  }
  // Targets are all or none: "0,0>0,0;0,9;9,9;9,0" has exactly one target and raises.
  if (withTarget == 4)
    points.targets = targets;
  else if (withTarget != 0)
    throw Exception(kBadPoints);
  return points;
}

std::string WarpCornersText(const TWarpCorners& corners) {
  std::string text;
  for (const TPointD& p : corners) {
    if (!text.empty()) text += ';';
    text += FloatToStr(p.x) + "," + FloatToStr(p.y);
  }
  return text;
}

// These are the centres of the last column and row: a 640 x 480 image gives right 639 and bottom
// 479.
TWarpCorners ImageCorners(int32_t width, int32_t height) {
  const double right = width - 1, bottom = height - 1;
  return {{{0, 0}, {0, bottom}, {right, bottom}, {right, 0}}};
}

}  // namespace pixtrel
