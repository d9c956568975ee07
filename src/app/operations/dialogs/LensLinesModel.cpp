/*
 * Holds the marked lens lines with their colours, one selected line, and the point index the last
 * press took, which Drag then moves. Press either grabs an existing point of any line, or adds or
 * moves a point of the selected line. MarkedLines and SetMarkedLines pass the points to and from
 * the fit by position in the list and leave the colours alone.
 */
#include "app/operations/dialogs/LensLinesModel.h"

#include <cmath>

#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// Line colours: 6316128 = (96, 96, 96) plus a random value below 10461088, so at most white.
constexpr int32_t kDarkestLineColor = 6316128;
constexpr int32_t kLineColorRange = 10461088;

}  // namespace

void TLensLinesModel::AddLine() {
  // The new line has no points. currentPoint_ is reset, so a drag before the next press changes
  // nothing.
  lines_.push_back({static_cast<TColor>(kDarkestLineColor + random_(kLineColorRange)), {}});
  selected_ = static_cast<int32_t>(lines_.size()) - 1;
  currentPoint_ = -1;
}

void TLensLinesModel::DeleteSelected() {
  if (selected_ < 0 || selected_ >= static_cast<int32_t>(lines_.size())) return;
  lines_.erase(lines_.begin() + selected_);
  // The selection goes to the first line, not to a neighbour of the deleted one.
  selected_ = lines_.empty() ? -1 : 0;
  currentPoint_ = -1;
}

bool TLensLinesModel::Press(TPointD position, double tolerance) {
  // Points are tested line by line in list order. The first point within the tolerance square
  // wins, even if the selected line has a nearer one.
  for (size_t l = 0; l < lines_.size(); ++l) {
    TMarkedLine& line = lines_[l].line;
    for (int32_t p = 0; p < line.count; ++p) {
      TPointD& point = line.points[static_cast<size_t>(p)];
      if (std::abs(point.x - position.x) <= tolerance && std::abs(point.y - position.y) <= tolerance) {
        selected_ = static_cast<int32_t>(l);
        currentPoint_ = p;
        point = position;
        return true;
      }
    }
  }
  // With no valid selection, a press away from every point changes nothing and returns false.
  if (selected_ < 0 || selected_ >= static_cast<int32_t>(lines_.size())) return false;
  TMarkedLine& line = lines_[static_cast<size_t>(selected_)].line;
  if (line.count < 3) {
    currentPoint_ = line.count++;
  } else {
    const auto squared = [&](const TPointD& p) {
      return (p.x - position.x) * (p.x - position.x) + (p.y - position.y) * (p.y - position.y);
    };
    // Picks the nearest point by squared distance, with ties going to the lower index. For points
    // (0,0), (10,0), (20,0) and a press at (14,0), the distances are 196, 16 and 36, so point 1
    // moves.
    currentPoint_ = 0;
    for (int32_t p = 1; p < 3; ++p)
      if (squared(line.points[static_cast<size_t>(p)]) < squared(line.points[static_cast<size_t>(currentPoint_)]))
        currentPoint_ = p;
  }
  line.points[static_cast<size_t>(currentPoint_)] = position;
  return true;
}

void TLensLinesModel::Drag(TPointD position) {
  if (selected_ < 0 || selected_ >= static_cast<int32_t>(lines_.size()) || currentPoint_ < 0) return;
  lines_[static_cast<size_t>(selected_)].line.points[static_cast<size_t>(currentPoint_)] = position;
}

std::string TLensLinesModel::ListText(size_t index) const {
  // at() throws std::out_of_range for an index past the last line.
  const TMarkedLine& line = lines_.at(index).line;
  std::string text;
  for (int32_t p = 0; p < line.count; ++p) {
    const TPointD& point = line.points[static_cast<size_t>(p)];
    // nearbyint rounds in the current rounding mode. Two points give "(12,34) (56,78) " with a
    // trailing space.
    text += "(" + FormatDecimals(std::nearbyint(point.x), 0) + "," + FormatDecimals(std::nearbyint(point.y), 0) + ") ";
  }
  return text.empty() ? "()" : text;
}

std::vector<TMarkedLine> TLensLinesModel::MarkedLines() const {
  std::vector<TMarkedLine> marked;
  for (const TLensLine& line : lines_) marked.push_back(line.line);
  return marked;
}

void TLensLinesModel::SetMarkedLines(const std::vector<TMarkedLine>& lines) {
  // Lines are paired by index; surplus entries on either side are ignored.
  for (size_t i = 0; i < lines.size() && i < lines_.size(); ++i) lines_[i].line = lines[i];
}

}  // namespace pixtrel
