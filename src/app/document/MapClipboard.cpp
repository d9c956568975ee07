/*
 * Turns a map, or its selected rectangle, into map file bytes through a memory stream, and back
 * through the map reader.
 */
#include "app/document/MapClipboard.h"

#include <algorithm>
#include <span>

#include "app/operations/handlers/OperationDocument.h"
#include "maps/ComplexMap.h"
#include "maps/MapFile.h"
#include "streams/MemStream.h"

namespace pixtrel {

namespace {

// The part of Map under the rectangle, clipped; the whole map without one.
TComplexMap SelectedPart(const TComplexMap& map, const TSelectionRect& selection) {
  if (!selection.Exists()) return map;
  const int32_t left = std::clamp(selection.left, 0, map.Width());
  const int32_t top = std::clamp(selection.top, 0, map.Height());
  // E.g. a 10-wide map and rectangle left 7, right 15 give left 7 and right 10, three columns;
  // right is kept at or after left, so the width never goes negative.
  const int32_t right = std::clamp(selection.right + 1, left, map.Width());
  const int32_t bottom = std::clamp(selection.bottom + 1, top, map.Height());
  TComplexMap part(right - left, bottom - top);
  for (int32_t y = top; y < bottom; ++y) std::copy(map.RowAt(y) + left, map.RowAt(y) + right, part.RowAt(y - top));
  return part;
}

}  // namespace

std::vector<uint8_t> EncodeMapClipboard(const TComplexMap& map, const TSelectionRect& selection) {
  TMemStream stream;
  SaveMapFile(stream, SelectedPart(map, selection));
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  stream.Seek(0);
  if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

void DecodeMapClipboard(const uint8_t* data, size_t length, TComplexMap& map) {
  TComplexMap pasted;
  LoadMapFromBytes(std::span<const uint8_t>(data, length), pasted);
  // The map is swapped in only after the reader succeeded, so an error leaves it unchanged.
  map.MoveFrom(pasted);
}

}  // namespace pixtrel
