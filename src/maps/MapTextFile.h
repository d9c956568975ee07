#pragma once
// Maps as plain text: one map row per line, values separated by runs of spaces, tabs, commas or
// semicolons; "." is the decimal point. Numbers are written and read locale-free; NaN and
// infinities as "NAN", "INF", "-INF".
#include <string>

namespace pixtrel {

class TBaseStream;
class TFloatMap;

// One value as written: 0 and magnitudes 0.01 ... 999999.99 in fixed notation with 15 decimals,
// others as sign position, digit, ".", 14 digits, "E", sign and 4 exponent digits; both
// right-aligned in 23 characters.
std::string FormatMapTextValue(double value);

// Writes Map, values of a row separated by one space, each row ended by CR LF.
void SaveMapText(TBaseStream& stream, const TFloatMap& map);
// Reads Map (cleared first). Empty lines are skipped; the first line sets the width.
// EUnsupportedFileFormat: "Invalid text format" (first line without values), "Invalid number
// format: %s", "The number of elements in line %d is different from that in the first line";
// "Out of memory" beyond MapLoadLimit().
void LoadMapText(TBaseStream& stream, TFloatMap& map);

}  // namespace pixtrel
