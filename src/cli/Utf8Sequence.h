#pragma once
// Telling UTF-8 from other bytes in file names, which may hold anything but "/" and NUL.
#include <cstddef>
#include <string_view>

namespace pixtrel::cli {

// The length of the UTF-8 sequence that starts at text[i], 0 when none does there (a stray
// continuation byte, a cut sequence, a byte that never starts one).
size_t Utf8SequenceLength(std::string_view text, size_t i);

}  // namespace pixtrel::cli
