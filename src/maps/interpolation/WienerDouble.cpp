#include "maps/interpolation/WienerDouble.h"

#include <algorithm>
#include <vector>

#include "image/RowStream.h"
#include "maps/interpolation/WienerRowDoubler.h"

namespace pixtrel {

// Doubles a whole map. Pointers to the source rows become a stored-row stream, the source's own
// minimum and maximum set the doubler's range, and each doubled row is copied into a new map that
// is then moved into the target.
void WienerDouble(TFloatMap& source, int32_t order, TFloatMap* dest) {
  // The target may be the source itself. The doubled map is built separately and moved in only at
  // the end, so the doubler reads source rows that are still intact.
  TFloatMap& target = dest != nullptr ? *dest : source;
  if (source.Empty()) {
    // Even an empty source yields the doubled sizes, 2W x 2H.
    TFloatMap empty(2 * source.Width(), 2 * source.Height());
    target.MoveFrom(empty);
    return;
  }
  std::vector<const double*> rows;
  for (int32_t y = 0; y < source.Height(); ++y) rows.push_back(source.RowAt(y));
  TStoredRows<double> sourceRows(std::move(rows), source.Width());
  TValueRange range;
  source.MinMax(range.Min, range.Max);
  TWienerRowDoubler doubler(sourceRows, order, range);
  TFloatMap doubled(doubler.Width(), doubler.Height());
  for (int32_t y = 0; y < doubled.Height(); ++y) std::copy_n(doubler.Row(y), doubled.Width(), doubled.RowAt(y));
  target.MoveFrom(doubled);
}

}  // namespace pixtrel
