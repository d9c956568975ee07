#pragma once
// Where a filter's finished result goes: the filters compute into a new bitmap and hand it over
// only at the end, so a failure leaves the source (and Dest) as they were.
#include "image/LinearBitmap.h"

namespace pixtrel {

// Result moves into Dest, or into Source when there is no Dest or Dest is Source.
inline void DeliverFilterResult(TLinearBitmap& result, TLinearBitmap& source, TLinearBitmap* dest) {
  if (dest != nullptr && dest != &source)
    dest->MoveFrom(result);
  else
    source.MoveFrom(result);
}

}  // namespace pixtrel
