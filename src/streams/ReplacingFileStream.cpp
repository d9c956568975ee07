#include "streams/ReplacingFileStream.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// Writing through a symbolic link replaces the file it points to, not the link.
std::string ResolvedTarget(const std::string& name) {
  char resolved[PATH_MAX];
  return ::realpath(name.c_str(), resolved) ? std::string(resolved) : name;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The process's file-creation mask, read without changing it (umask() would, for every thread).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "Umask:") {
      std::string octal;
      status >> octal;
      return static_cast<mode_t>(std::strtoul(octal.c_str(), nullptr, 8));
    }
  }
  return 022;
}

}  // namespace

struct TReplacingFileStream::Placement {
  std::string resolvedTarget;
  int handle;
  std::string temporaryName;
};

TReplacingFileStream::Placement TReplacingFileStream::PlaceBeside(const std::string& targetName) {
  Placement placement{ResolvedTarget(targetName), -1, {}};
  placement.temporaryName = FolderOf(placement.resolvedTarget) + "/.pixtrel-save-XXXXXX";
  // Created exclusively with mode 0600; Finish() gives it its final permissions.
  placement.handle = ::mkostemp(placement.temporaryName.data(), O_CLOEXEC);
  if (placement.handle < 0)
    throw EInOutError(
        FormatText("Error opening \"%s\" - %s", {targetName, SystemErrorMessage(errno)}));
  return placement;
}

TReplacingFileStream::TReplacingFileStream(const std::string& targetName)
    : TReplacingFileStream(targetName, PlaceBeside(targetName)) {}

TReplacingFileStream::TReplacingFileStream(const std::string& targetName, Placement placement)
    : TFileStream(placement.handle, std::move(placement.temporaryName)),
      targetName_(targetName),
      resolvedTarget_(std::move(placement.resolvedTarget)) {}

TReplacingFileStream::~TReplacingFileStream() {
  if (!replaced_) {
    CloseHandle();
    ::unlink(FileName().c_str());
  }
}

void TReplacingFileStream::Finish() {
  if (replaced_) return;
  auto fail = [&](int error) {
    throw EInOutError(
        FormatText("Error writing \"%s\" - %s", {targetName_, SystemErrorMessage(error)}));
  };
  struct stat old;
  const mode_t mode = ::stat(resolvedTarget_.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                                  : (0666 & ~CurrentUmask());
  if (::fchmod(Handle(), mode) < 0) fail(errno);
  if (::fsync(Handle()) < 0) fail(errno);
  if (::rename(FileName().c_str(), resolvedTarget_.c_str()) < 0) fail(errno);
  replaced_ = true;
}

}  // namespace pixtrel
