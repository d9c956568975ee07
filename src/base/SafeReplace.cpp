#include "base/SafeReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <random>
#include <string_view>

#include "base/Exceptions.h"
#include "base/PathUtils.h"
#include "base/RemovalOnSignal.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// Temporary files are named ".pixtrel-save-" and six letters or digits.
constexpr std::string_view kTemporaryName = ".pixtrel-save-";
constexpr size_t kSuffixLength = 6;
constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// When this process started (near enough: when its static data were set up). A save file of ours
// from before then belongs to no save still running here.
const std::time_t kProcessStart = std::time(nullptr);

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
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kSuffixLetters - 2);
  std::string suffix(kSuffixLength, 'x');
  for (char& c : suffix) c = kSuffixLetters[pick(generator)];
  return suffix;
}

// A name our temporary files have (mkstemp's suffixes and ours alike).
bool IsTemporaryName(std::string_view name) {
  if (!name.starts_with(kTemporaryName) || name.size() != kTemporaryName.size() + kSuffixLength) return false;
  return name.substr(kTemporaryName.size()).find_first_not_of(kSuffixLetters) == std::string_view::npos;
}

// A save killed outright (SIGKILL, a crash, a power cut) where the folder has no unnamed files
// leaves its named temporary file behind. Such files of this user, older than this process (so
// no save of it), go the next time a save into the folder succeeds. A file touched since this
// process started may belong to a save of another process still running, and stays.
void RemoveLeftovers(const std::string& folder) noexcept {
  DIR* directory = ::opendir(folder.c_str());
  if (!directory) return;
  const int folderHandle = ::dirfd(directory);
  while (const dirent* entry = ::readdir(directory)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(folderHandle, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime >= kProcessStart) continue;
    ::unlinkat(folderHandle, entry->d_name, 0);
  }
  ::closedir(directory);
}

// What a file that is not a regular one is, or null for a regular file.
const char* SpecialFileKind(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return nullptr;
}

bool MayNotWrite(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

TSafeReplace::TSafeReplace(const std::string& targetName, TNewFileMode newFileMode, TTemporary temporary)
    : targetName_(targetName),
      resolvedTarget_(ResolvedTarget(targetName)),
      folder_(FolderOf(resolvedTarget_)),
      newFileMode_(newFileMode) {
  // The rename would put a regular file in place of a device, FIFO or socket (or of the one a
  // link points to): such a target is written to by other means, never replaced.
  struct stat target {};
  if (::stat(resolvedTarget_.c_str(), &target) == 0) {
    if (const char* kind = SpecialFileKind(target.st_mode))
      throw EInOutError(FormatText("Error opening \"%s\" - %s",
                                   {targetName_, std::string("it is ") + kind + ", not a regular file"}));
  }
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
  std::string name = folder_ + "/" + std::string(kTemporaryName) + "XXXXXX";
  // Created exclusively with mode 0600; Commit() gives it its final permissions.
  file_.Reset(::mkostemp(name.data(), O_CLOEXEC));
  if (!file_.IsOpen()) RaiseFolderNotWritable(errno);
  temporaryName_ = std::move(name);
  signalSlot_ = RegisterRemovalOnSignal(temporaryName_);
}

// An unnamed file gets a name only now, when its content is complete, and for as short a time
// as it takes to rename it.
void TSafeReplace::LinkUnnamed() {
  const std::string descriptor = "/proc/self/fd/" + std::to_string(file_.Get());
  // Stamped now, so no other process takes the named file for a leftover of a killed save.
  ::futimens(file_.Get(), nullptr);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder_ + "/" + std::string(kTemporaryName) + RandomSuffix();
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
  RemoveLeftovers(folder_);
}

void TSafeReplace::RemoveTemporary() noexcept {
  file_.Reset();
  if (temporaryName_.empty()) return;
  ::unlink(temporaryName_.c_str());
  UnregisterRemovalOnSignal(signalSlot_);
  signalSlot_ = -1;
  temporaryName_.clear();
}

// The new version is made beside the target first, so a target the user may write still cannot be
// saved in a folder the user may not write: say so, not just "Permission denied".
void TSafeReplace::RaiseFolderNotWritable(int error) const {
  if (!MayNotWrite(error))
    throw EInOutError(FormatText("Error opening \"%s\" - %s", {targetName_, SystemErrorMessage(error)}));
  throw EInOutError(
      FormatText("Error opening \"%s\" - %s: the folder \"%s\" cannot be written, and a save puts "
                 "the new file there before it replaces the old one; save it elsewhere",
                 {targetName_, SystemErrorMessage(error), folder_}));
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
