#pragma once
// The lines a user marks on the lens dialog's picture: three points each, one line selected,
// and which point a press or a drag moves. Positions are image pixels; the tolerance of "on a
// point" is given per call in image pixels (2 screen pixels at the panel's scale).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/Color.h"
#include "processing/lens/LensLineFit.h"

namespace pixtrel {

struct TLensLine {
  TColor color = 0;
  TMarkedLine line;
};

class TLensLinesModel {
public:
  // Random(n) gives an integer in 0 .. n - 1; the dialog reseeds it on every opening so that
  // line colours repeat.
  explicit TLensLinesModel(std::function<int32_t(int32_t)> random) : random_(std::move(random)) {}

  // A new line without points, with a colour no darker than (96, 96, 96); it becomes selected.
  void AddLine();
  // Deletes the selected line and selects the first remaining one (none when empty).
  void DeleteSelected();

  // Left press at Position: a point within Tolerance (in x and in y) of any line's point selects
  // that line and moves the point there; otherwise the selected line gains a point while it has
  // fewer than three, else its nearest point moves there. Returns whether anything changed.
  bool Press(TPointD position, double tolerance);
  // Moves the point the last press took to Position.
  void Drag(TPointD position);

  // "(x,y) " for each point of line I, whole pixels.
  std::string ListText(size_t index) const;

  const std::vector<TLensLine>& Lines() const { return lines_; }
  std::vector<TLensLine>& Lines() { return lines_; }
  int32_t Selected() const { return selected_; }
  void Select(int32_t index) { selected_ = index; }
  // The marked lines alone, in order, for the fit.
  std::vector<TMarkedLine> MarkedLines() const;
  // Replaces the marked points (after the fit has put the middles in the middle).
  void SetMarkedLines(const std::vector<TMarkedLine>& lines);

private:
  std::function<int32_t(int32_t)> random_;
  std::vector<TLensLine> lines_;
  int32_t selected_ = -1;
  int32_t currentPoint_ = -1;  // of the selected line, taken by the last press
};

}  // namespace pixtrel
