#pragma once
// Writes the notepad's document model as RTF in code page 1251 (the notepad is Russian). Text
// beyond ASCII is written as \uN followed by its \'hh byte in code page 1251, or by '?' when the
// page lacks it, so readers with and without Unicode support both get the text.

#include <string>

#include "rtf/RtfDocument.h"

namespace zelvik::rtf {

std::string WriteRtf(const RtfDocument& document, const std::string& fontName = "Times New Roman");

}  // namespace zelvik::rtf
