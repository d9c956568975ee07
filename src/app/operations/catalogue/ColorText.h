#pragma once
// Colours as people write them, for colour parameters (held as 0xBBGGRR integers): "#RRGGBB",
// "#RGB", "r,g,b" (0..255 each) and the CSS and X11 colour names (any case, blanks ignored:
// "Dark Slate Gray"); and "#RRGGBB" for showing one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/operations/catalogue/CommandRow.h"

namespace pixtrel {

// A colour parameter: an Integer whose range ends at 0xFFFFFF (below 0 it may hold "none").
bool IsColorParameter(const TParameterSpec& spec);

// The 0xBBGGRR value of a colour written in one of the forms above; nullopt for any other text
// (a plain number included).
std::optional<int32_t> ParseColorText(std::string_view text);

// "#RRGGBB" of a 0xBBGGRR value.
std::string ColorHexText(int32_t bgr);

}  // namespace pixtrel
