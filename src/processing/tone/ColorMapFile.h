#pragma once
// Colour-map files: one lookup table as 256 raw bytes (".col" and any other extension), or as a
// numeric vector of 256 values in a map or matrix file (".map", ".mat", ".txt", ".csv").
#include <string>

#include "processing/tone/ToneMaps.h"

namespace pixtrel {

class TBaseStream;

// Filters of the save and load dialogs.
extern const char* const kColorMapSaveFilter;
extern const char* const kColorMapLoadFilter;

// Writes the 256 bytes; a failed save leaves an existing file as it was.
void SaveColorMap(const TLut& lut, const std::string& fileName);

// Reads a colour-map file into Lut. Lut changes only when the whole file was read and checked:
// any error leaves it as it was. Errors: EInOutError "Read less than expected" (a raw file of
// fewer than 256 bytes); "File must contain 256 values" (a raw file of more bytes, a numeric
// file of another length, or a file too large to be a colour map); EConvertError "Invalid
// color map value" (NaN or an infinity in a numeric file); the map readers' own errors.
void LoadColorMap(TLut& lut, const std::string& fileName);

// True when FileName's extension selects the numeric reader.
bool IsNumericColorMapFile(const std::string& fileName);

// The readers behind LoadColorMap, on a stream: the raw bytes, and the numeric vector in a map
// file format (TMapFileFormat). A numeric map whose largest value is not above 1 is scaled by
// 255; every value is rounded and clamped to 0..255.
TLut ReadRawColorMap(TBaseStream& stream);
TLut ReadNumericColorMap(TBaseStream& stream, uint8_t mapFileFormat);

}  // namespace pixtrel
