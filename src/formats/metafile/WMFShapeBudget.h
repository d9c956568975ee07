#pragma once
// The player's raster device works in proportion to what it is asked to draw: a filled shape
// to its area, a pen to its length times its width squared (it stamps the pen's square at
// every step), text to its glyphs' area. A small file can ask for shapes and pens hundreds of
// times larger than the picture (a picture much wider than high stretches its drawing by the
// ratio), which takes the device minutes. Every drawing call therefore pays its estimated cost
// in picture pixels from the play's shape budget before the device sees it; once the budget is
// spent the play stops with EMetafileLimit. Text in glyphs stretched wider than the device can
// draw is left out.
#include <libwmf/api.h>

namespace pixtrel {

// Puts the charging calls between the player and its device (the player's user data must be
// the play's TPlayContext, and the device's functions are kept in it).
void ChargeShapeDrawing(wmfAPI* api);

}  // namespace pixtrel
