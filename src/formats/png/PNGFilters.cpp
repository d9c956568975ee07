/*
 * Reverses and applies the five PNG row filters, and picks a filter for each row when writing.
 * Each function works on one row of size bytes, with previous pointing to the row above. distance
 * is the offset of the left neighbour: the bytes per pixel, or 1 for depths below 8. UnfilterRow
 * dispatches the reader's filter byte. FilterRow and ChooseFilter serve the writer; ChooseFilter
 * tries every filter into scratch and keeps the one its mode scores lowest.
 */
#include "formats/png/PNGFilters.h"

#include <cstdlib>
#include <cstring>

namespace pixtrel::png {
namespace {

void UnfilterSub(uint8_t* row, size_t size, size_t distance) {
  // The first pixel has no left neighbour and stays as stored.
  for (size_t i = distance; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - distance]);
}

void UnfilterUp(uint8_t* row, const uint8_t* previous, size_t size) {
  for (size_t i = 0; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
}

void UnfilterAverage(uint8_t* row, const uint8_t* previous, size_t size, size_t distance) {
  const size_t head = distance < size ? distance : size;
  // Without a left neighbour, the prediction is half the byte above.
  for (size_t i = 0; i < head; ++i) row[i] = static_cast<uint8_t>(row[i] + (previous[i] >> 1));
  for (size_t i = distance; i < size; ++i)
    row[i] = static_cast<uint8_t>(row[i] + ((row[i - distance] + previous[i]) >> 1));
}

// The dependency chain runs per byte lane, so the loop is written per pixel with the pixel
// size known at compile time for the common cases; the compiler keeps the lanes in registers.
template <size_t Distance>
void UnfilterPaethFixed(uint8_t* row, const uint8_t* previous, size_t size) {
  for (size_t i = 0; i < Distance && i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
  // Steps one whole pixel at a time, so size must be a multiple of Distance.
  for (size_t i = Distance; i + Distance <= size; i += Distance)
    for (size_t k = 0; k < Distance; ++k)
      row[i + k] = static_cast<uint8_t>(
          row[i + k] + PaethPredictor(row[i + k - Distance], previous[i + k], previous[i + k - Distance]));
}

void UnfilterPaeth(uint8_t* row, const uint8_t* previous, size_t size, size_t distance) {
  // Rows are whole pixels except for sub-byte depths, where distance is 1.
  switch (distance) {
    case 1: return UnfilterPaethFixed<1>(row, previous, size);
    case 2: return UnfilterPaethFixed<2>(row, previous, size);
    case 3: return UnfilterPaethFixed<3>(row, previous, size);
    case 4: return UnfilterPaethFixed<4>(row, previous, size);
    case 6: return UnfilterPaethFixed<6>(row, previous, size);
    case 8: return UnfilterPaethFixed<8>(row, previous, size);
    default: break;
  }
  // Handles any other pixel size byte by byte.
  for (size_t i = 0; i < distance && i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
  for (size_t i = distance; i < size; ++i)
    row[i] = static_cast<uint8_t>(row[i] + PaethPredictor(row[i - distance], previous[i], previous[i - distance]));
}

int64_t MinimumSumScore(const uint8_t* filtered, size_t size) {
  int64_t sum = 0;
  // Bytes are read as signed, so 0xFE counts as 2: small differences in either direction score
  // low.
  for (size_t i = 0; i < size; ++i) sum += std::abs(static_cast<int8_t>(filtered[i]));
  return sum;
}

int64_t CountRunsScore(const uint8_t* filtered, size_t size) {
  int64_t runs = 0;
  for (size_t i = 4; i < size; ++i) {
    const uint8_t b = filtered[i];
    // Counts bytes equal to the four before them, and negates the count so that more runs score
    // lower. Rows shorter than five bytes score 0.
    if (b == filtered[i - 1] && b == filtered[i - 2] && b == filtered[i - 3] && b == filtered[i - 4]) ++runs;
  }
  return -runs;
}

}  // namespace

bool UnfilterRow(uint8_t type, uint8_t* row, const uint8_t* previous, size_t size, size_t distance) {
  switch (type) {
    case FilterNone: return true;
    case FilterSub: UnfilterSub(row, size, distance); return true;
    case FilterUp: UnfilterUp(row, previous, size); return true;
    case FilterAverage: UnfilterAverage(row, previous, size, distance); return true;
    case FilterPaeth: UnfilterPaeth(row, previous, size, distance); return true;
    // An unknown filter type returns false and leaves the row untouched.
    default: return false;
  }
}

void FilterRow(FilterType type, const uint8_t* row, const uint8_t* previous, size_t size, size_t distance,
               uint8_t* out) {
  // One loop per filter, each split at the first pixel, keeps the inner loops branch-free.
  const size_t head = distance < size ? distance : size;
  switch (type) {
    case FilterNone: std::memcpy(out, row, size); return;
    case FilterSub:
      std::memcpy(out, row, head);
      for (size_t i = distance; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - row[i - distance]);
      return;
    case FilterUp:
      for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - previous[i]);
      return;
    case FilterAverage:
      for (size_t i = 0; i < head; ++i) out[i] = static_cast<uint8_t>(row[i] - (previous[i] >> 1));
      for (size_t i = distance; i < size; ++i)
        out[i] = static_cast<uint8_t>(row[i] - ((row[i - distance] + previous[i]) >> 1));
      return;
    case FilterPaeth:
      // For the first pixel the left and upper-left bytes count as zero, so the prediction is the
      // byte above.
      for (size_t i = 0; i < head; ++i) out[i] = static_cast<uint8_t>(row[i] - previous[i]);
      for (size_t i = distance; i < size; ++i)
        out[i] = static_cast<uint8_t>(row[i] - PaethPredictor(row[i - distance], previous[i], previous[i - distance]));
      return;
  }
}

FilterType ChooseFilter(int mode, const uint8_t* row, const uint8_t* previous, size_t size, size_t distance,
                        uint8_t* scratch) {
  FilterType best = FilterNone;
  int64_t bestScore = 0;
  for (int t = 0; t < kFilterTypeCount; ++t) {
    // scratch must hold kFilterTypeCount rows. Each candidate stays at scratch + t * size, so the
    // chosen row can be taken from there.
    uint8_t* out = scratch + static_cast<size_t>(t) * size;
    FilterRow(static_cast<FilterType>(t), row, previous, size, distance, out);
    int64_t score = 0;
    if (mode == -1)
      score = MinimumSumScore(out, size);
    else if (mode == -2)
      score = CountRunsScore(out, size);
    // Ties keep the lower type; with a mode other than -1 or -2 every score is 0 and FilterNone
    // wins.
    if (t == 0 || score < bestScore) {
      best = static_cast<FilterType>(t);
      bestScore = score;
    }
  }
  return best;
}

}  // namespace pixtrel::png
