#include "formats/metafile/EMFObjectTable.h"

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

// Stock objects are selected by their number with the top bit set.
constexpr uint32_t kStockBit = 0x80000000;

TEMFBrush SolidBrush(uint8_t level) { return {true, MakeColor(level, level, level)}; }

// The stock fonts draw in the default face (or a fixed-pitch one) at the screen's usual size.
TEMFFont StockFont(const char* family) {
  TEMFFont font;
  font.family = family;
  return font;
}

std::optional<TEMFObject> StockObject(uint32_t number) {
  switch (number) {
    case 0: return SolidBrush(255);  // white brush
    case 1: return SolidBrush(192);  // light grey brush
    case 2: return SolidBrush(128);  // grey brush
    case 3: return SolidBrush(64);   // dark grey brush
    case 4: return SolidBrush(0);    // black brush
    case 5: return TEMFBrush{false, 0};
    case 6: return TEMFPen{true, 0, MakeColor(255, 255, 255)};
    case 7: return TEMFPen{true, 0, 0};
    case 8: return TEMFPen{false, 0, 0};
    case 10:  // OEM fixed font
    case 11:  // ANSI fixed font
    case 16:  // system fixed font
      return StockFont("monospace");
    case 12:  // ANSI variable font
    case 13:  // system font
    case 14:  // device default font
    case 17:  // default GUI font
      return StockFont("");
    default: return std::nullopt;  // the palette and the rest draw nothing
  }
}

}  // namespace

void TEMFObjectTable::Create(uint32_t index, const TEMFObject& object) {
  // Index 0 stands for the metafile itself.
  if (index == 0 || index >= objects_.size()) RaiseUnsupportedFileFormat();
  objects_[index] = object;
}

void TEMFObjectTable::Delete(uint32_t index) {
  if (index < objects_.size()) objects_[index].reset();
}

std::optional<TEMFObject> TEMFObjectTable::Find(uint32_t index) const {
  if ((index & kStockBit) != 0) return StockObject(index & ~kStockBit);
  if (index >= objects_.size()) return std::nullopt;
  return objects_[index];
}

}  // namespace pixtrel
