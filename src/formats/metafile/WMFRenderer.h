#pragma once
// Playing a Windows metafile onto a picture. The metafile player is a C library; this file and
// its .cpp are the only place that knows it.
#include <cstdint>
#include <vector>

#include "formats/metafile/WMFRecords.h"

namespace pixtrel {

class TLinearBitmap;

// Plays Metafile (what CheckWMF made of a file) onto Picture, a Bgr24 image of the
// metafile's size at 96 pixels per inch. The player's raster device starts every picture
// white, so Windows metafiles are drawn on white whatever the loader's background colour.
// The size is refused before any drawing surface exists: ELinearBitmap "Invalid bitmap size"
// for an empty picture, "Out of memory" beyond the load limits. A metafile the player cannot
// read raises EUnsupportedFileFormat "Unsupported file format". Picture is changed only on
// success. Plays on several threads run one after the other.
void RenderWMF(wmf::TCheckedWMF metafile, TLinearBitmap& picture);

}  // namespace pixtrel
