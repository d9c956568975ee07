/*
 * Turns a plug-in result code into an Exception: known codes get fixed messages and any other
 * nonzero code gets the caller's format text with the code written into it.
 */
#include "plugins/PluginError.h"

#include <string>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

std::string FormatWithCode(std::string_view format, int32_t code) {
  std::string text(format);
  // Only the first "%d" is replaced, so "Code %d of %d" with code 7 gives "Code 7 of %d". A format
  // without "%d" is used unchanged.
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(code));
  return text;
}

}  // namespace

void RaisePluginError(int32_t code, std::string_view messageFormat) {
  switch (code) {
    case 0: return;
    case 2: throw Exception("Unable to open file");
    case 3: throw Exception("Error in bitmap data");
    case 4: throw Exception("Unsupported pixel format");
    case 5: throw Exception("Unable to close file");
    default: throw Exception(FormatWithCode(messageFormat.empty() ? "Process failed: %d" : messageFormat, code));
  }
}

}  // namespace pixtrel
