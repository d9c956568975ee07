#include "app/settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/FileDescriptor.h"
#include "base/SafeReplace.h"

namespace pixtrel {

bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& text) {
  TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.IsOpen()) return false;
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return false;
  text.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    // The file may grow while being read: keep to the bound regardless of the size seen first.
    if (text.size() + static_cast<size_t>(n) > maxBytes) return false;
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

void WriteFileAtomically(const std::string& path, const std::string& data) {
  // Settings may hold private data: a new file is the owner's alone.
  ReplaceFileContents(path, data.data(), data.size(), TSafeReplace::TNewFileMode::OwnerOnly);
}

}  // namespace pixtrel
