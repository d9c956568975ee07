#pragma once
// The PNG and MNG writer behind TPNGLoader::SaveToStream.
#include "formats/png/PNGLoader.h"

namespace pixtrel::png {

// Writes bitmap with options (filter mode, lossy tolerance, transparent colour, gamma, alpha
// bitmap, suggested palette). mng selects the MNG signature and, for Bgr24, filter method 64.
void WritePNG(TSeekableStream& stream, const TLinearBitmap& bitmap, const TPNGSaveOptions& options, bool mng);

}  // namespace pixtrel::png
