/*
 * Copies a plug-in's C text into a std::string, reading at most kMaxPluginText bytes.
 */
#include "plugins/PluginText.h"

#include <cstring>

namespace pixtrel {

std::string PluginText(const char* text) {
  if (text == nullptr) return {};
  return std::string(text, strnlen(text, kMaxPluginText));
}

}  // namespace pixtrel
