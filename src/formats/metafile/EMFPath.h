#pragma once
// The path an enhanced metafile records between its begin-path and end-path records: the
// figures of every shape drawn meanwhile, in device units, kept for a later fill, outline or
// clip instead of being drawn.
#include <cstddef>
#include <vector>

#include "formats/metafile/ScanlineFill.h"

namespace pixtrel {

struct TPathFigure {
  std::vector<TPointF> points;  // device units
  bool closed = false;
};

class TEMFPath {
public:
  // Starts a new figure at Point.
  void Start(TPointF point);
  // Adds Point to the figure in the making, or starts one there when there is none.
  void Extend(TPointF point);
  bool HasOpenFigure() const { return open_; }
  // Closes the figure in the making back to its first point; the next line starts a new one.
  void CloseFigure();
  // Ends the figure in the making as it is (a move of the current position).
  void EndFigure() { open_ = false; }
  // Adds a whole figure of its own.
  void AddFigure(std::vector<TPointF> points, bool closed);
  const std::vector<TPathFigure>& Figures() const { return figures_; }

private:
  // Raises EMetafileLimit once the path holds more points than any real drawing needs.
  void Count(size_t points);

  std::vector<TPathFigure> figures_;
  bool open_ = false;
  size_t points_ = 0;
};

}  // namespace pixtrel
