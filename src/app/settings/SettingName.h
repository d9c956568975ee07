#pragma once
// Rules for the names of settings, shared by both stores.
#include <string_view>

namespace pixtrel {

// Names are non-empty, at most 255 bytes, and hold no "=", blank-free control characters or
// line breaks, so that a name can never split or join lines of a settings file.
bool IsValidSettingName(std::string_view name);
// Raises when the name is not valid (a programming error: names are fixed in the code).
void CheckSettingName(std::string_view name);
// ASCII case-insensitive comparison, as settings names match.
bool SameSettingName(std::string_view a, std::string_view b);

}  // namespace pixtrel
