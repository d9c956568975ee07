/*
 * Saves a file by writing a hidden temporary in the target's folder and renaming it over the
 * target only in Commit; without a commit the destructor deletes the temporary and the target
 * stays untouched. A symbolic link is followed, so its target is replaced and the link kept.
 */
#include "image/SafeFileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "image/Exceptions.h"
#include "image/PathUtils.h"
#include "image/TextFormat.h"
#include "streams/FileStream.h"

namespace pixtrel {

namespace {

// The file a save really replaces: the target of a symbolic link, else the name itself.
std::string ResolvedTarget(const std::string& target) {
  struct stat info{};
  if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
  char resolved[PATH_MAX];
  if (realpath(target.c_str(), resolved) == nullptr) return target;  // dangling: replace the link
  return resolved;
}

std::string BaseNameOf(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

mode_t PermissionsForNewFile(const std::string& target) {
  struct stat info{};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  // Reading the umask means setting it, so the old value is put straight back.
  const mode_t mask = umask(0);  // umask can only be read by setting it
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TSafeFileSave::TSafeFileSave(const std::string& target) : target_(ResolvedTarget(target)) {
  // The temporary lies in the target's own folder, so rename stays on one file system.
  std::string pattern = FolderOf(target_) + "/." + BaseNameOf(target_) + ".XXXXXX";
  handle_ = mkostemp(pattern.data(), O_CLOEXEC);  // O_EXCL and mode 0600 by definition
  if (handle_ < 0)
    throw EInOutError(FormatText("Error opening \"%s\" - %s", {target, SystemErrorMessage(errno)}));
  temporaryName_ = pattern;
}

TSafeFileSave::~TSafeFileSave() {
  if (handle_ >= 0) close(handle_);
  if (!committed_) unlink(temporaryName_.c_str());
}

void TSafeFileSave::Commit() {
  // fsync puts the data on disk before the name points to it. fchmod undoes mkostemp's 0600,
  // keeping an existing file's mode.
  if (fsync(handle_) != 0 || fchmod(handle_, PermissionsForNewFile(target_)) != 0) RaiseLastOSError();
  const int closing = handle_;
  // Cleared before close, so the destructor never closes the handle a second time, even when close
  // fails.
  handle_ = -1;
  if (close(closing) != 0) RaiseLastOSError();
  if (rename(temporaryName_.c_str(), target_.c_str()) != 0) RaiseLastOSError();
  committed_ = true;
}

void SaveFileSafely(const std::string& target, const std::function<void(TSeekableStream&)>& write) {
  TSafeFileSave save(target);
  {
    // The stream closes its own duplicate, which leaves the original open for Commit's fsync and
    // fchmod.
    const int streamHandle = dup(save.Handle());
    if (streamHandle < 0) RaiseLastOSError();
    TFileStream stream(streamHandle);  // owns and closes its duplicate
    write(stream);
  }
  // If write raises, this is never reached and the destructor removes the temporary.
  save.Commit();
}

}  // namespace pixtrel
