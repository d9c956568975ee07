#pragma once
// A file's size and time of last change, to notice that it changed on disk since the program
// last read or wrote it.
#include <cstdint>
#include <optional>
#include <string>

namespace pixtrel {

struct TFileStamp {
  int64_t size = 0;
  int64_t changedNanoseconds = 0;
  bool operator==(const TFileStamp&) const = default;
};

// Nothing when the file cannot be looked at.
std::optional<TFileStamp> FileStampOf(const std::string& path);

}  // namespace pixtrel
