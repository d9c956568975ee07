#pragma once
// The file formats Pixtrel and pixtrel-cli read and write, as their help lists them.
#include <string>

namespace pixtrel {

// One line per format of the loader registry, in its order: the description and whether the
// format is read, written or both, with its patterns; then the map and matrix files.
std::string FormatListText();

}  // namespace pixtrel
