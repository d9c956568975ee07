#pragma once
// Writes the notepad's document model as RTF in code page 1251 (the notepad is Russian):
// characters of that page as \'hh, all others as \uN with a '?' fallback.

#include <string>

#include "rtf/RtfDocument.h"

namespace zelvik::rtf {

std::string WriteRtf(const RtfDocument& document, const std::string& fontName = "Times New Roman");

}  // namespace zelvik::rtf
