#pragma once
// Reads RTF into the notepad's document model. The reader keeps colour, bold, italic, underline,
// point size, paragraph alignment and the text (\'hh in the document's or font's code page, \uN);
// other destinations are skipped. Input is untrusted: size, group depth, numbers and \bin lengths
// are bounded, and bad input raises ERtfError.

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "rtf/RtfDocument.h"

namespace zelvik::rtf {

class ERtfError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct RtfReadLimits {
  std::size_t maxInputBytes = 64u << 20;
  int maxGroupDepth = 256;
};

RtfDocument ReadRtf(std::string_view data, const RtfReadLimits& limits = {});

}  // namespace zelvik::rtf
