#include "app/settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now so that a failing close (delayed write error) can be reported.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

[[noreturn]] void RaiseWriteError(const std::string& path, int error_number) {
  throw EInOutError("Cannot write \"" + path + "\": " + SystemErrorMessage(error_number));
}

void WriteAll(int fd, const std::string& data, const std::string& path) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseWriteError(path, errno);
    }
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool ReadFileBounded(const std::string& path, size_t max_bytes, std::string& text) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (static_cast<unsigned long long>(info.st_size) > max_bytes) return false;
  text.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    // The file may grow while being read: keep to the bound regardless of the size seen first.
    if (text.size() + static_cast<size_t>(n) > max_bytes) return false;
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

void WriteFileAtomically(const std::string& path, const std::string& data) {
  std::string temp_path = path + ".XXXXXX";
  FileDescriptor file(::mkstemp(temp_path.data()));
  if (file.get() < 0) RaiseWriteError(path, errno);
  try {
    // A file that is being replaced keeps its permissions; a new one stays private (0600).
    struct stat old_info {};
    if (::stat(path.c_str(), &old_info) == 0 && ::fchmod(file.get(), old_info.st_mode & 07777) != 0)
      RaiseWriteError(path, errno);
    WriteAll(file.get(), data, path);
    if (::fsync(file.get()) != 0) RaiseWriteError(path, errno);
    if (!file.Close()) RaiseWriteError(path, errno);
    if (::rename(temp_path.c_str(), path.c_str()) != 0) RaiseWriteError(path, errno);
  } catch (...) {
    ::unlink(temp_path.c_str());
    throw;
  }
}

}  // namespace pixtrel
