#pragma once
// The extension by which loaders are chosen: the text after the last "." of a file name,
// upper-cased (ASCII only), and empty when that "." lies before the last path separator
// ("/", or "\" and ":" of names written the other way).
#include <string>
#include <string_view>

namespace pixtrel {

std::string UpperCaseExtension(std::string_view fileName);

}  // namespace pixtrel
