#pragma once
// What one play of a Windows metafile keeps beside the player: the picture's size and the
// part of the drawing it shows, the budgets the drawing spends, the bitmaps taken out of the
// player, and the device's own drawing functions that our replacements pass on to. It hangs
// on the player's user data for the length of one play.
#include <cstdint>
#include <exception>
#include <vector>

#include <libwmf/api.h>
#include <libwmf/ipa.h>

#include "formats/metafile/MetafileStretch.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

struct TPictureSize {
  int32_t width;
  int32_t height;
};

// A bitmap the metafile draws, taken out of the player to be drawn once the play is over.
struct TRecordedBitmap {
  TLinearBitmap pixels;             // Bgr24, rows from the top
  double left, top, right, bottom;  // in picture pixels
};

struct TPlayContext {
  TPlayContext(const wmfD_Rect& bounds, const TPictureSize& size, TColor background);

  // The player maps Bounds (its own units) onto the whole picture.
  wmfD_Rect bounds;
  TPictureSize size;
  TColor background;
  // Bitmaps decoded and drawn.
  TDrawingBudget budget;
  // Pixels the device touches for shapes, pens and text.
  TDrawingBudget shapeBudget;
  std::vector<TRecordedBitmap> bitmaps;
  wmfFunctionReference device{};
  // The device's picture as it was when the background was painted on it.
  void* paintedSurface = nullptr;
  // An exception may not cross the player (C code): it waits here until the play returns.
  std::exception_ptr failure;

  // Picture pixels per unit of the player, across and down.
  double ScaleX() const { return size.width / static_cast<double>(bounds.BR.x - bounds.TL.x); }
  double ScaleY() const { return size.height / static_cast<double>(bounds.BR.y - bounds.TL.y); }
};

inline TPlayContext& ContextOf(wmfAPI* api) { return *static_cast<TPlayContext*>(api->user_data); }

// Keeps the exception being handled for after the play and asks the player to stop.
void StopPlay(wmfAPI* api);

}  // namespace pixtrel
