#pragma once
// The program's own binary map format ("MAP"), little-endian:
//   "MAP", version (int32, 1), element type (int32: 1 uint8, 2 uint16, 64 single, 128 double),
//   width, height (int32), planes (byte: 1 real, 2 real then imaginary), compression (byte:
//   0 none, 1 raw deflate, 2 LZ77), then the planes' elements row by row through the compression.
// Writers use doubles and deflate, storing the blocks that deflate would hardly shrink. The
// same bytes are the clipboard's map payload.
#include <cstdint>
#include <span>

namespace pixtrel {

class TBaseStream;
class TFloatMap;
class TComplexMap;

// Writes Map (one plane).
void SaveMapFile(TBaseStream& stream, const TFloatMap& map);
// Writes Map: one plane when it is real, else two.
void SaveMapFile(TBaseStream& stream, const TComplexMap& map);
// Reads a map file into Map (cleared first). Errors: EUnsupportedFileFormat "Unsupported file
// format" (magic, version above 1, no planes, width or height below 1, unknown compression) and
// "Unsupported pixel format" (element type); "Out of memory" above MapLoadLimit(); errors of the
// stream and the decompressor as they come (short data: "Read less than expected").
void LoadMapFile(TBaseStream& stream, TComplexMap& map);
// The same for map bytes held in memory (the clipboard's payload).
void LoadMapFromBytes(std::span<const uint8_t> bytes, TComplexMap& map);

}  // namespace pixtrel
