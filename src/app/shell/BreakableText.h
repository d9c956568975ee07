#pragma once
// Message texts with places where a line may break, so that a long path or name wraps in a
// message box instead of being cut: a zero-width space after every "/" and within every run of
// more than maxRun characters without a blank.
#include <cstddef>
#include <string>
#include <string_view>

namespace pixtrel {

constexpr size_t kMaxUnbrokenRun = 40;

// text is UTF-8; breaks are put between characters, never inside one.
std::string WithBreakOpportunities(std::string_view text, size_t maxRun = kMaxUnbrokenRun);

}  // namespace pixtrel
