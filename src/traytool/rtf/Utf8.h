#pragma once
// UTF-8 to and from code points for the RTF model, which keeps its text in UTF-8.

#include <string>
#include <string_view>

namespace zelvik::rtf {

// Appends the UTF-8 form of ch; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t ch);

// Decodes UTF-8; malformed sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace zelvik::rtf
