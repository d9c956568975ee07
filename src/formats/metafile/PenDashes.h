#pragma once
// Breaking a pen's line into the dashes of its style, in picture pixels.
#include <functional>
#include <vector>

#include "formats/metafile/ScanlineFill.h"

namespace pixtrel {

// A rectangle of the picture, in picture pixels.
struct TPictureBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Calls Draw with each dash of the line through Points (joined back to the first point when
// Closed). Pattern holds lengths in picture pixels, drawn and skipped in turn from a drawn one,
// repeated along the whole line and across its corners; an odd count repeats with drawn and
// skipped swapped. A dash that runs round a corner keeps the corner. Only dashes inside Visible
// are made: the pattern advances over the rest without work, so a line reaching far beyond the
// picture costs no more than the part that shows. Each dash is an open line of at least two
// points and of some length. A pattern whose lengths add up to nothing draws the line whole.
void ForEachDash(const std::vector<TPointF>& points, bool closed, const std::vector<double>& pattern,
                 const TPictureBox& visible, const std::function<void(const std::vector<TPointF>&)>& draw);

}  // namespace pixtrel
