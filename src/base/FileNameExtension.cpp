/*
 * Takes the text after the last dot and upper-cases its ASCII letters. The result is empty when
 * there is no dot or a separator comes after it.
 */
#include "base/FileNameExtension.h"

namespace pixtrel {

std::string UpperCaseExtension(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return {};
  const size_t separator = fileName.find_last_of("/\\:");
  // "dir.v2/file" has its dot before "/", so it gives empty.
  if (separator != std::string_view::npos && separator > dot) return {};
  std::string ext(fileName.substr(dot + 1));
  for (char& c : ext) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return ext;
}

}  // namespace pixtrel
