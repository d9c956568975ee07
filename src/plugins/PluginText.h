#pragma once
// Texts that come from a plug-in library: read no further than a fixed length, so a text without
// its terminating zero cannot make the program read on without end.
#include <cstddef>
#include <string>

namespace pixtrel {

constexpr size_t kMaxPluginText = 65536;

// The text at text (empty for null), at most kMaxPluginText bytes of it.
std::string PluginText(const char* text);

}  // namespace pixtrel
