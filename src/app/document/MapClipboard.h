#pragma once
// Maps on the clipboard, in the program's private format: the bytes of a map file (own format,
// deflated doubles), so a paste goes through the same bounded reader as opening a map file.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixtrel {

class TComplexMap;
struct TSelectionRect;

// Registered name of the format and the MIME type that carries it.
inline constexpr const char* kMapClipboardFormatName = "Image Pixtrel Map";
inline constexpr const char* kMapMimeType = "application/x-pixtrel-map";

// The payload for Map, or for the part of it under Selection when that is a rectangle (clipped
// to the map).
std::vector<uint8_t> EncodeMapClipboard(const TComplexMap& map, const TSelectionRect& selection);

// Reads a payload into Map. Malformed data raise the map reader's messages; Map is then
// unchanged.
void DecodeMapClipboard(const uint8_t* data, size_t length, TComplexMap& map);

}  // namespace pixtrel
