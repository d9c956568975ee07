/*
 * Out-of-line error raisers and the growth rule shared by every string list.
 */
#include "expr/StringLists.h"

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel::string_list_detail {

void RaiseIndexOutOfBounds(int64_t index) {
  throw EListError(FormatText("List index out of bounds (%d)", {IntToStr(index)}));
}

void RaiseSortedListOperation() { throw EListError("Operation not allowed on sorted string list"); }

void RaiseDuplicate() { throw EListError("String list does not allow duplicates"); }

// Example sequence from empty: 4, 8, 12, 28, 44, 60, 76, 95.
int32_t GrownCapacity(int32_t capacity) {
  if (capacity > 64) return capacity + capacity / 4;
  if (capacity > 8) return capacity + 16;
  return capacity + 4;
}

}  // namespace pixtrel::string_list_detail
