#pragma once
// The sixteen modes of "Combine images": how each names its three image choices, what a missing
// ("<none>") image is filled with, and which pixel formats it accepts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pixtrel {

enum class TCombineMode : int32_t {
  RGB,
  CMY,
  YCrCb,
  YIQ,
  HSI,
  Lab,
  AddSubtract,
  Multiply,
  And,
  Or,
  Xor,
  ErosionDilation,
  MakeMap,
  UserExpression,
  UserTransformation,
  Weighted,
};
inline constexpr int32_t kCombineModeCount = 16;

// The list entry of the mode ("Add/subtract").
std::string_view CombineModeName(TCombineMode mode);
// The mode by its list entry or its command-line form ("add-subtract"); false when none.
bool FindCombineMode(std::string_view name, TCombineMode& mode);

// The labels of the three image choices ("Red", "Green", "Blue"). In "User expression" the
// third is the formula's label.
std::array<std::string, 3> CombineChoiceLabels(TCombineMode mode);

// The byte a missing image is made of; none where a missing image is not filled in (erosion and
// dilation skip a missing element, "Weighted" needs all three).
std::optional<uint8_t> CombineFillByte(TCombineMode mode, int32_t offset);

// RGB ... Lab: three 8-bit planes merged into a 24-bit image.
bool IsColorModelMode(TCombineMode mode);
// The modes that read the offset.
bool UsesOffset(TCombineMode mode);
// The offset a mode starts with when chosen (-127 for "Make map", else 0).
int32_t DefaultCombineOffset(TCombineMode mode);
// The endings of the file names the three choices are preset from ("R", "G", "B"; "(1)" ...);
// none for the modes without planes.
std::optional<std::array<std::string_view, 3>> CombinePlaneSuffixes(TCombineMode mode);

}  // namespace pixtrel
