#pragma once
// PNG scan-line filters: undoing them on load and choosing and applying them on save.
#include <cstddef>
#include <cstdint>

namespace pixtrel::png {

enum FilterType : uint8_t { FilterNone = 0, FilterSub = 1, FilterUp = 2, FilterAverage = 3, FilterPaeth = 4 };
constexpr int kFilterTypeCount = 5;

// The predictor of the Paeth filter: whichever of left, above and upper-left is closest to
// left + above - upper-left (ties in that order).
inline uint8_t PaethPredictor(int left, int above, int upperLeft) {
  const int p = left + above - upperLeft;
  const int pa = p > left ? p - left : left - p;
  const int pb = p > above ? p - above : above - p;
  const int pc = p > upperLeft ? p - upperLeft : upperLeft - p;
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(left);
  if (pb <= pc) return static_cast<uint8_t>(above);
  return static_cast<uint8_t>(upperLeft);
}

// Undoes filter `type` on `row` in place. `previous` is the unfiltered row above (zeros for the
// first row), `distance` the bytes of one complete pixel (at least 1). Returns false for a
// filter type the format does not define.
bool UnfilterRow(uint8_t type, uint8_t* row, const uint8_t* previous, size_t size, size_t distance);

// Writes `row` filtered with `type` to `out` (size bytes).
void FilterRow(FilterType type, const uint8_t* row, const uint8_t* previous, size_t size, size_t distance,
               uint8_t* out);

// Adaptive filter choice for the writer's negative filter modes:
// -1 scores by the sum of the filtered bytes as signed magnitudes, -2 by minus the number of
// bytes that repeat each of the four bytes before them; any other negative mode scores every
// filter alike, so None wins. Lower scores win; ties go to the lower filter number.
// `scratch` holds kFilterTypeCount rows of `size` bytes; returns the winner, whose filtered
// bytes are left at scratch + winner * size.
FilterType ChooseFilter(int mode, const uint8_t* row, const uint8_t* previous, size_t size, size_t distance,
                        uint8_t* scratch);

}  // namespace pixtrel::png
