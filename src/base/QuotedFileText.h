#pragma once
// Text taken from a file, made fit to stand in a message: a file may hold anything, and a
// message goes to a terminal or a dialog as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace pixtrel {

// At most this many characters of a file's text go into one message.
inline constexpr size_t kMaxQuotedCharacters = 80;

// Text as a message may quote it: control characters (C0, DEL, C1) and bytes that are not UTF-8
// shown as "\xNN", and only the first kMaxQuotedCharacters characters, "..." marking a cut.
std::string QuoteFileText(std::string_view text);

}  // namespace pixtrel
