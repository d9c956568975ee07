/*
 * Sets up one play's context, sizing both drawing budgets to the picture's pixel count, and lets a
 * drawing callback keep its exception and halt the player.
 */
#include "formats/metafile/WMFPlayContext.h"

namespace pixtrel {

// The budgets are computed in 64 bits, so a 50000 by 50000 picture (2.5 billion pixels) does not
// overflow int32.
TPlayContext::TPlayContext(const wmfD_Rect& bounds, const TPictureSize& size, TColor background)
    : bounds(bounds),
      size(size),
      background(background),
      budget(int64_t{size.width} * size.height),
      shapeBudget(int64_t{size.width} * size.height) {}

void StopPlay(wmfAPI* api) {
  // Must run inside a catch handler; elsewhere current_exception is null and no failure is kept.
  ContextOf(api).failure = std::current_exception();
  api->err = wmf_E_UserExit;
}

}  // namespace pixtrel
