#pragma once
// The options the local contrast dialog remembers between sessions, as one short text: the
// method index, then the low and the high gamma edit as "$" and two hexadecimal digits, joined
// by commas ("1,$0A,$14").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pixtrel {

struct TLocalContrastOptions {
  int32_t Method = 0;     // 0 ... 3
  int32_t LowGamma = 0;   // 0 ... 100
  int32_t HighGamma = 0;  // 0 ... 100
  friend bool operator==(const TLocalContrastOptions&, const TLocalContrastOptions&) = default;
};

std::string LocalContrastOptionText(const TLocalContrastOptions& options);

// Nothing unless Text has exactly the stored form with a method 0 ... 3 and gamma values
// 0 ... 100; the remembered text comes from a settings file, so anything else is ignored.
std::optional<TLocalContrastOptions> ParseLocalContrastOptionText(std::string_view text);

}  // namespace pixtrel
