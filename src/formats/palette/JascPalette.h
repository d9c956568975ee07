#pragma once
// Palette files in the JASC text format: "JASC-PAL", "0100", the number of entries, then one
// line per entry with red, green and blue as decimal numbers separated by blanks.
#include <string>
#include <string_view>

#include "image/Color.h"

namespace pixtrel {

// Filter of the palette file dialogs.
extern const char* const kPaletteFileFilter;

// The palette in the file's text: always all 256 entries, lines ended by CR LF.
std::string JascPaletteText(const TPalette& palette);

// The palette a JASC text describes. Entries the text does not give are black; of a longer list
// only the first 256 entries are read. Raises EInOutError with a message naming the line when
// the first line is not "JASC-PAL", the version is not "0100", the count is not a number, an
// entry line is missing or is not three numbers, or a value is beyond 255.
TPalette ParseJascPalette(std::string_view text);

// Reads a palette file (ParseJascPalette's errors; files beyond 1 MiB are refused unread).
TPalette LoadPalette(const std::string& fileName);

// Writes a palette file; a failed save leaves an existing file as it was.
void SavePalette(const std::string& fileName, const TPalette& palette);

}  // namespace pixtrel
