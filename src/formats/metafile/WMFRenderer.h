#pragma once
// Playing a Windows metafile onto a picture. The metafile player is a C library; this file and
// its .cpp are the only place that knows it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/metafile/WMFRecords.h"
#include "image/Color.h"

namespace pixtrel {

class TLinearBitmap;

// Plays Metafile (what CheckWMF made of a file of FileBytes bytes) onto Picture, a Bgr24
// image of the metafile's size at 96 pixels per inch filled with Background before the
// drawing. The size is refused before any drawing surface exists: ELinearBitmap "Invalid
// bitmap size" for an empty picture or one far larger than the file could describe, "Out of
// memory" beyond the load limits. Drawing that would cost far more than its picture is worth
// (see WMFShapeBudget.h and TDrawingBudget) stops the play with EMetafileLimit. A metafile the
// player cannot read raises EUnsupportedFileFormat "Unsupported file format". Picture is
// changed only on success. Plays on several threads run one after the other.
void RenderWMF(wmf::TCheckedWMF metafile, size_t fileBytes, TColor background, TLinearBitmap& picture);

}  // namespace pixtrel
