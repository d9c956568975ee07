#include "base/SafeReplace.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>

#include "base/Exceptions.h"
#include "base/PathUtils.h"
#include "base/RemovalOnSignal.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

constexpr const char* kTemporaryPrefix = "/.pixtrel-save-";

// Writing through a symbolic link replaces the file it points to, not the link.
std::string ResolvedTarget(const std::string& name) {
  char resolved[PATH_MAX];
  return ::realpath(name.c_str(), resolved) ? std::string(resolved) : name;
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

std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string suffix(6, 'x');
  for (char& c : suffix) c = kLetters[pick(generator)];
  return suffix;
}

}  // namespace

TSafeReplace::TSafeReplace(const std::string& targetName, TNewFileMode newFileMode, TTemporary temporary)
    : targetName_(targetName),
      resolvedTarget_(ResolvedTarget(targetName)),
      folder_(FolderOf(resolvedTarget_)),
      newFileMode_(newFileMode) {
  // The rename would replace a file the user may not write: refuse it as the system would.
  if (::faccessat(AT_FDCWD, resolvedTarget_.c_str(), F_OK, AT_EACCESS) == 0 &&
      ::faccessat(AT_FDCWD, resolvedTarget_.c_str(), W_OK, AT_EACCESS) != 0)
    throw EInOutError(FormatText("Error opening \"%s\" - %s", {targetName_, SystemErrorMessage(errno)}));
  if (temporary == TTemporary::Named || !OpenUnnamed()) OpenNamed();
}

TSafeReplace::~TSafeReplace() {
  if (!committed_) RemoveTemporary();
}

bool TSafeReplace::OpenUnnamed() {
  file_.Reset(::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  return file_.IsOpen();  // not every file system has unnamed files: then a named one
}

void TSafeReplace::OpenNamed() {
  std::string name = folder_ + kTemporaryPrefix + "XXXXXX";
  // Created exclusively with mode 0600; Commit() gives it its final permissions.
  file_.Reset(::mkostemp(name.data(), O_CLOEXEC));
  if (!file_.IsOpen())
    throw EInOutError(FormatText("Error opening \"%s\" - %s", {targetName_, SystemErrorMessage(errno)}));
  temporaryName_ = std::move(name);
  signalSlot_ = RegisterRemovalOnSignal(temporaryName_);
}

// An unnamed file gets a name only now, when its content is complete, and for as short a time
// as it takes to rename it.
void TSafeReplace::LinkUnnamed() {
  const std::string descriptor = "/proc/self/fd/" + std::to_string(file_.Get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder_ + kTemporaryPrefix + RandomSuffix();
    const int slot = RegisterRemovalOnSignal(name);
    if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporaryName_ = std::move(name);
      signalSlot_ = slot;
      return;
    }
    const int error = errno;
    UnregisterRemovalOnSignal(slot);
    if (error != EEXIST) RaiseWriting(error);
  }
  RaiseWriting(EEXIST);
}

void TSafeReplace::SetPermissions() {
  struct stat old {};
  const bool exists = ::stat(resolvedTarget_.c_str(), &old) == 0;
  mode_t mode = 0600;
  if (exists) {
    mode = old.st_mode & 07777;
    // Only the group a user belongs to can be given; otherwise the new file keeps the user's own.
    [[maybe_unused]] const int ignored = ::fchown(file_.Get(), static_cast<uid_t>(-1), old.st_gid);
  } else if (newFileMode_ == TNewFileMode::Usual) {
    mode = 0666 & ~CurrentUmask();
  }
  if (::fchmod(file_.Get(), mode) < 0) RaiseWriting(errno);
}

void TSafeReplace::Commit() {
  if (committed_) return;
  SetPermissions();
  if (::fsync(file_.Get()) < 0) RaiseWriting(errno);
  if (temporaryName_.empty()) LinkUnnamed();
  if (::rename(temporaryName_.c_str(), resolvedTarget_.c_str()) < 0) RaiseWriting(errno);
  UnregisterRemovalOnSignal(signalSlot_);
  signalSlot_ = -1;
  temporaryName_.clear();
  committed_ = true;
}

void TSafeReplace::RemoveTemporary() noexcept {
  file_.Reset();
  if (temporaryName_.empty()) return;
  ::unlink(temporaryName_.c_str());
  UnregisterRemovalOnSignal(signalSlot_);
  signalSlot_ = -1;
  temporaryName_.clear();
}

void TSafeReplace::RaiseWriting(int error) const {
  throw EInOutError(FormatText("Error writing \"%s\" - %s", {targetName_, SystemErrorMessage(error)}));
}

void ReplaceFileContents(const std::string& path, const void* data, size_t size,
                         TSafeReplace::TNewFileMode newFileMode) {
  TSafeReplace file(path, newFileMode);
  if (!WriteAllBytes(file.Handle(), data, size))
    throw EInOutError(FormatText("Error writing \"%s\" - %s", {path, SystemErrorMessage(errno)}));
  file.Commit();
}

}  // namespace pixtrel
