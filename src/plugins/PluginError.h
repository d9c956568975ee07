#pragma once
// The result codes plug-in libraries return, turned into the program's failures. Shared by the
// image-format libraries and the processing plug-ins.
#include <cstdint>
#include <string_view>

namespace pixtrel {

// Nothing for 0. Codes 2 to 5 raise their fixed messages ("Unable to open file", "Error in bitmap
// data", "Unsupported pixel format", "Unable to close file"); any other code raises
// messageFormat with its "%d" replaced by the code, or "Process failed: %d" when messageFormat is
// empty. The class is the program's base exception class.
void RaisePluginError(int32_t code, std::string_view messageFormat = {});

}  // namespace pixtrel
