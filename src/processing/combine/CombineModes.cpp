/*
 * Keeps one constant row per combine mode, indexed by the enum's value, and answers the name,
 * label, fill-byte and suffix questions from it. IsColorModelMode and UsesOffset rely on the
 * enum's declaration order instead.
 */
#include "processing/combine/CombineModes.h"

#include "base/Arithmetic.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

struct TModeRow {
  std::string_view name;
  std::array<std::string_view, 3> labels;  // empty: the mode's name
  int32_t fill;                            // -1: not filled; -2: the offset modulo 256
  std::array<std::string_view, 3> suffixes;
};

constexpr int32_t kNotFilled = -1;
constexpr int32_t kOffsetFill = -2;

// The rows must follow the enum's order, since RowOf indexes by the cast value.
constexpr TModeRow kModes[kCombineModeCount] = {
    {"RGB", {"Red", "Green", "Blue"}, 0, {"R", "G", "B"}},
    {"CMY", {"Cyan", "Magenta", "Yellow"}, 255, {"C", "M", "Y"}},
    {"YCrCb", {"Y", "Cb", "Cr"}, 127, {"Y", "Cb", "Cr"}},
    {"YIQ", {"Y", "I", "Q"}, 127, {"Y", "I", "Q"}},
    {"HSI", {"Hue", "Saturation", "Intensity"}, 127, {"H", "S", "I"}},
    {"Lab", {"L*", "a*", "b*"}, 127, {"L", "a", "b"}},
    {"Add/subtract", {"+", "+", "-"}, 0, {}},
    {"Multiply", {"*", "*", "*"}, 1, {}},
    {"AND", {}, 255, {}},
    {"OR", {}, 0, {}},
    {"XOR", {}, 0, {}},
    {"Erosion/dilation", {"Base image", "Erode element", "Dilate element"}, kNotFilled, {}},
    {"Make map", {"Real part", "Imaginary part", ""}, kOffsetFill, {}},
    {"User expression", {"p1 image", "p2 image", "p = F(p1,p2),   F(p1,p2) ="}, 0, {}},
    {"User transformation", {"Plane 1", "Plane 2", "Plane 3"}, 0, {"(1)", "(2)", "(3)"}},
    {"Weighted", {"0", "255", "Weights"}, kNotFilled, {}},
};

const TModeRow& RowOf(TCombineMode mode) { return kModes[static_cast<int32_t>(mode)]; }

}  // namespace

std::string_view CombineModeName(TCombineMode mode) { return RowOf(mode).name; }

bool FindCombineMode(std::string_view name, TCombineMode& mode) {
  for (int32_t i = 0; i < kCombineModeCount; ++i) {
    // Accepts either the list entry or its hyphenated form. The first match wins.
    if (name == kModes[i].name || name == HyphenatedName(kModes[i].name)) {
      mode = static_cast<TCombineMode>(i);
      return true;
    }
  }
  return false;
}

std::array<std::string, 3> CombineChoiceLabels(TCombineMode mode) {
  const TModeRow& row = RowOf(mode);
  std::array<std::string, 3> labels;
  // An empty first label makes all three labels the mode name, so AND gives "AND" three times.
  // Only the first label is tested, so Make map's third label stays empty.
  for (size_t k = 0; k < 3; ++k) labels[k] = std::string(row.labels[0].empty() ? row.name : row.labels[k]);
  return labels;
}

std::optional<uint8_t> CombineFillByte(TCombineMode mode, int32_t offset) {
  const int32_t fill = RowOf(mode).fill;
  if (fill == kNotFilled) return std::nullopt;
  // An offset of -127 gives 129, and 300 gives 44.
  if (fill == kOffsetFill) return static_cast<uint8_t>(EuclideanMod(offset, 256));
  return static_cast<uint8_t>(fill);
}

// Relies on RGB through Lab being the first six enumerators.
bool IsColorModelMode(TCombineMode mode) { return mode <= TCombineMode::Lab; }

bool UsesOffset(TCombineMode mode) {
  // AddSubtract through Xor are contiguous in the enum.
  return (mode >= TCombineMode::AddSubtract && mode <= TCombineMode::Xor) || mode == TCombineMode::MakeMap;
}

int32_t DefaultCombineOffset(TCombineMode mode) { return mode == TCombineMode::MakeMap ? -127 : 0; }

std::optional<std::array<std::string_view, 3>> CombinePlaneSuffixes(TCombineMode mode) {
  const TModeRow& row = RowOf(mode);
  // An empty first suffix marks a mode without planes.
  if (row.suffixes[0].empty()) return std::nullopt;
  return row.suffixes;
}

}  // namespace pixtrel
