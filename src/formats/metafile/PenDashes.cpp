#include "formats/metafile/PenDashes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace pixtrel {

namespace {

// Where along the pattern the line has come: which length, and how much of it is left.
class TDashPhase {
public:
  explicit TDashPhase(const std::vector<double>& pattern) : pattern_(pattern) {
    // Drawn and skipped alternate through the repeats, so an odd pattern takes two rounds.
    if (pattern_.size() % 2 != 0) pattern_.insert(pattern_.end(), pattern.begin(), pattern.end());
    for (double length : pattern_) period_ += length;
    left_ = pattern_.front();
  }

  bool Drawing() const { return index_ % 2 == 0; }
  double Left() const { return left_; }
  // Moves Length along the current length, which must not exceed what is left of it.
  void Advance(double length) {
    left_ -= length;
    if (left_ <= 0) Next();
  }
  // Moves Length along the pattern, through as many lengths as it takes.
  void Skip(double length) {
    if (length < left_) {
      left_ -= length;
      return;
    }
    length = std::fmod(length - left_, period_);
    Next();
    while (length >= left_) {
      length -= left_;
      Next();
    }
    left_ -= length;
  }

private:
  void Next() {
    index_ = (index_ + 1) % pattern_.size();
    left_ = pattern_[index_];
  }

  std::vector<double> pattern_;
  double period_ = 0;
  size_t index_ = 0;
  double left_ = 0;
};

struct TRange {
  double from, to;
};

// The part of the segment A + u (B - A), 0 <= u <= 1, that lies in Box, as fractions of it.
std::optional<TRange> ClipSegment(TPointF a, TPointF b, const TPictureBox& box) {
  double from = 0, to = 1;
  const auto clip = [&](double direction, double distance) {
    // distance >= u * direction must hold for the part inside.
    if (direction == 0) return distance >= 0;
    const double u = distance / direction;
    if (direction > 0)
      to = std::min(to, u);
    else
      from = std::max(from, u);
    return from <= to;
  };
  const double dx = b.x - a.x, dy = b.y - a.y;
  const bool inside =
      clip(-dx, a.x - box.left) && clip(dx, box.right - a.x) && clip(-dy, a.y - box.top) && clip(dy, box.bottom - a.y);
  if (!inside) return std::nullopt;
  return TRange{from, to};
}

double DashLength(const std::vector<TPointF>& dash) {
  double length = 0;
  for (size_t i = 1; i < dash.size(); ++i) length += std::hypot(dash[i].x - dash[i - 1].x, dash[i].y - dash[i - 1].y);
  return length;
}

}  // namespace

void ForEachDash(const std::vector<TPointF>& points, bool closed, const std::vector<double>& pattern,
                 const TPictureBox& visible, const std::function<void(const std::vector<TPointF>&)>& draw) {
  if (points.size() < 2 || pattern.empty()) return;
  // A pattern of no length would never move along the line: it is drawn as one dash.
  const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
  if (!(period > 0) || !std::isfinite(period)) {
    std::vector<TPointF> whole(points);
    if (closed) whole.push_back(points.front());
    draw(whole);
    return;
  }
  TDashPhase phase(pattern);
  std::vector<TPointF> dash;
  const auto finish = [&] {
    if (dash.size() >= 2 && DashLength(dash) > 0) draw(dash);
    dash.clear();
  };
  const size_t segments = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const TPointF a = points[i];
    const TPointF b = points[(i + 1) % points.size()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0) || !std::isfinite(length)) continue;
    const auto at = [&](double distance) {
      const double u = distance / length;
      return TPointF{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
    };
    const std::optional<TRange> shown = ClipSegment(a, b, visible);
    if (!shown) {
      finish();
      phase.Skip(length);
      continue;
    }
    double position = shown->from * length;
    const double end = shown->to * length;
    if (position > 0) finish(), phase.Skip(position);
    while (position < end) {
      const bool drawing = phase.Drawing();
      const double step = std::min(phase.Left(), end - position);
      if (drawing && dash.empty()) dash.push_back(at(position));
      position += step;
      if (drawing) dash.push_back(at(position));
      phase.Advance(step);
      if (drawing && !phase.Drawing()) finish();
    }
    if (end < length) finish(), phase.Skip(length - end);
  }
  finish();
}

}  // namespace pixtrel
