#pragma once
// A whole lookup table as one line of text: the 256 entries in order, separated by blanks. The
// colour mapper's hand-edited tables (smoothed, drawn by mouse, dragged markers) travel this way
// as an operation parameter, so the command line can give them too.
#include <string>
#include <string_view>

#include "processing/tone/ToneMaps.h"

namespace pixtrel {

// "0 1 2 ... 255" for the identity.
std::string MapTableText(const TLut& lut);

// Reads exactly 256 integers 0..255 separated by blanks, commas or semicolons. Anything else
// (another count, a value out of range, a stray character, more than 4096 bytes) raises
// EConvertError "Invalid color map table".
TLut ParseMapTable(std::string_view text);

}  // namespace pixtrel
