#pragma once
// The pens and brushes an enhanced metafile creates, kept under the indexes the file gives
// them, and the stock objects it may select without creating them.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "formats/metafile/EMFDeviceContext.h"

namespace pixtrel {

// Any other kind of object (palettes, pattern brushes) holds its index but draws nothing.
using TEMFObject = std::variant<std::monostate, TEMFPen, TEMFBrush, TEMFFont>;

class TEMFObjectTable {
public:
  // HandleCount from the header: indexes 1 ... HandleCount - 1 are the file's to use.
  explicit TEMFObjectTable(uint16_t handleCount) : objects_(handleCount) {}

  // Raises EUnsupportedFileFormat "Unsupported file format" for an index outside the table.
  void Create(uint32_t index, const TEMFObject& object);
  // Deleting an unknown or stock object does nothing.
  void Delete(uint32_t index);
  // The object under Index, stock objects included; nothing for an empty or unknown index.
  std::optional<TEMFObject> Find(uint32_t index) const;

private:
  std::vector<std::optional<TEMFObject>> objects_;
};

}  // namespace pixtrel
