#pragma once
// The rules of the "Combine images" dialog that are not widgets: which open images its three
// choices start with, how a colour-model mode presets them from the images' names, and the
// remembered user formulas.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "processing/combine/CombineModes.h"

namespace pixtrel {

// A choice: the index of an open image in the list, or kNoImage for "<none>".
inline constexpr int32_t kNoImage = -1;
using TCombineChoiceIndices = std::array<int32_t, 3>;

// Up to two open images: the first, the second (or none) and none. Three or more: the third,
// the second and the first, so the newest of three split planes lands where it belongs.
TCombineChoiceIndices InitialCombineChoices(int32_t imageCount);

// For a mode with planes, each choice becomes the first image whose name without extension ends
// with the plane's suffix ("photo R.png" for "R"), else the first whose whole name does; a choice
// with no such image stays as it was.
void PresetCombineChoices(TCombineMode mode, const std::vector<std::string>& fileNames, TCombineChoiceIndices& choices);

// The settings value "CombineUserExpressions": formulas separated by "§".
inline constexpr char kCombineExpressionsSetting[] = "CombineUserExpressions";
inline constexpr char kDefaultCombineExpression[] = "(p1+p2)/2";
std::vector<std::string> SplitCombineExpressions(const std::string& setting);
std::string JoinCombineExpressions(const std::vector<std::string>& formulas);
// Text goes to the top of the list (without any "§"); the list is cut to MaxRows.
void RememberCombineExpression(std::vector<std::string>& formulas, const std::string& text, size_t maxRows);

}  // namespace pixtrel
