#pragma once
// File-name helpers shared by every module that takes a path apart. Paths use "/". The
// extension by which loaders are chosen is in FileNameExtension.h.
#include <string>
#include <string_view>

namespace pixtrel {

// ASCII upper/lower case; bytes above 127 (UTF-8) are left as they are.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// The folder part of FileName without the trailing "/"; "." when the name has no folder and
// "/" for a file directly in the root.
std::string FolderOf(std::string_view fileName);

// Extension text made safe for use inside a temporary file name: only A-Z, a-z, 0-9 and "_"
// are kept, and at most 16 of them.
std::string SanitizedExtension(std::string_view extension);

}  // namespace pixtrel
