// Pens whose style breaks their lines into dashes.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "formats/metafile/EMFPenStyle.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileStretch.h"
#include "formats/metafile/PenDashes.h"
#include "formats/metafile/PenStroke.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// The shortest piece of a drawn length that still leaves its round ends.
constexpr double kShortestPiece = 0.01;

// A pen wide enough for round ends adds half its width to both ends of every piece it draws.
// The pieces are shortened by that much (to a dot at least) about the middle of each drawn
// length, so that the ends stay within the length and the skipped lengths stay clear. The
// pattern then starts with a drawn length of nothing and the way to the first piece.
std::vector<double> RoomForRoundEnds(const std::vector<double>& dashes, double halfWidth) {
  // Drawn and skipped alternate through repeats, so an odd pattern is taken twice.
  std::vector<double> lengths(dashes);
  if (lengths.size() % 2 != 0) lengths.insert(lengths.end(), dashes.begin(), dashes.end());
  struct TPiece {
    double from, to;
  };
  std::vector<TPiece> pieces;
  double at = 0;
  for (size_t i = 0; i < lengths.size(); i += 2) {
    const double drawn = lengths[i];
    const double piece = drawn > 0 ? std::max(drawn - 2 * halfWidth, kShortestPiece) : 0;
    const double middle = at + drawn / 2;
    pieces.push_back({middle - piece / 2, middle + piece / 2});
    at += drawn + lengths[i + 1];
  }
  std::vector<double> pattern{0, std::max(pieces.front().from, 0.0)};
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The last piece skips to the end of the pattern, where the way to the first begins again.
    const double next = i + 1 < pieces.size() ? pieces[i + 1].from : at;
    pattern.push_back(pieces[i].to - pieces[i].from);
    pattern.push_back(std::max(next - pieces[i].to, 0.0));
  }
  return pattern;
}

}  // namespace

// Every dash is paid for and stroked as an open line with the pen's ends. Dashes that repeat
// within less than a picture pixel cannot be told from a solid line and are drawn as one.
bool TEMFVectorPainter::StrokeDashed(const std::vector<TPointF>& points, bool closed, const TPenMeasure& pen,
                                     TPaintTarget& target) {
  std::vector<double> dashes = DeviceDashes(state_.pen, pen.deviceWidth, pen.devicePerLogical);
  if (dashes.empty()) return false;
  for (double& length : dashes) length *= pen.picturePerDevice;
  const double period = std::accumulate(dashes.begin(), dashes.end(), 0.0);
  if (!(period >= 1) || !std::isfinite(period)) return false;
  if (pen.halfWidth > 1) dashes = RoomForRoundEnds(dashes, pen.halfWidth);
  const double margin = pen.halfWidth + 1;
  const TPictureBox visible{-margin, -margin, picture_.Width() + margin, picture_.Height() + margin};
  ForEachDash(points, closed, dashes, visible, [&](const std::vector<TPointF>& dash) {
    budget_.Spend(1);
    StrokePath(dash, false, pen.halfWidth, state_.pen.color, target, budget_);
  });
  return true;
}

}  // namespace pixtrel
