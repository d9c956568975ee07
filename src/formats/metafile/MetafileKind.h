#pragma once
// Telling the three kinds of metafile apart by their first bytes.
#include <cstddef>
#include <cstdint>

namespace pixtrel {

enum class TMetafileKind {
  Unknown,
  // A Windows metafile behind the 22-byte header that gives its bounds and resolution.
  PlaceableWMF,
  // A Windows metafile that starts directly with its 18-byte header.
  PlainWMF,
  // An enhanced metafile: a header record of type 1 with the signature " EMF".
  EMF,
};

// The kind of the metafile whose first Length bytes are at Data (a short prefix serves: at
// most 44 bytes are looked at).
TMetafileKind ClassifyMetafile(const uint8_t* data, size_t length);

}  // namespace pixtrel
