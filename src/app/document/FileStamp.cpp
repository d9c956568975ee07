/*
 * Reads a file's size and last change time with stat, joining the seconds and nanoseconds of
 * st_mtim into one nanosecond count.
 */
#include "app/document/FileStamp.h"

#include <sys/stat.h>

namespace pixtrel {

std::optional<TFileStamp> FileStampOf(const std::string& path) {
  struct stat facts {};
  if (stat(path.c_str(), &facts) != 0) return std::nullopt;
  return TFileStamp{static_cast<int64_t>(facts.st_size),
                    static_cast<int64_t>(facts.st_mtim.tv_sec) * 1000000000 + facts.st_mtim.tv_nsec};
}

}  // namespace pixtrel
