#pragma once
// Whole-file reading with a size bound and crash-safe replacing of a file, shared by the
// settings stores and the language files.
#include <cstddef>
#include <string>

namespace pixtrel {

// Reads the whole file into text; false when it is missing, unreadable or larger than max_bytes.
bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& text);

// Writes data to a fresh temporary file beside path and renames it over path, so a failed write
// never leaves a half-written file. Raises EInOutError on failure.
void WriteFileAtomically(const std::string& path, const std::string& data);

}  // namespace pixtrel
