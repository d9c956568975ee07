#pragma once
// Writing a whole text file at once.
#include <string>
#include <string_view>

namespace pixtrel {

// Writes Text as the file's whole content; a failed save leaves an existing file as it was.
void SaveTextFile(const std::string& fileName, std::string_view text);

}  // namespace pixtrel
