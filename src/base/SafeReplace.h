#pragma once
// TSafeReplace: the one way Pixtrel writes a file that may already exist. The new content goes
// to a temporary file in the target's folder; Commit() forces it to the device and puts it in
// place of the target in one step. Until then the target is untouched, and a save that fails,
// is abandoned or is interrupted by SIGINT, SIGTERM or SIGHUP leaves no file behind.
#include <string>

#include "base/FileDescriptor.h"

namespace pixtrel {

class TSafeReplace {
public:
  // Permissions of a file that did not exist before (an existing target keeps its own).
  enum class TNewFileMode {
    Usual,     // 0666 less the process's file-creation mask
    OwnerOnly  // 0600, for files that may hold private data
  };
  // Where the bytes wait. An unnamed file (O_TMPFILE) vanishes with the process whatever ends
  // it; a named one is removed on an error, on destruction and on the signals above.
  enum class TTemporary { UnnamedWherePossible, Named };

  // Raises EInOutError "Error opening \"<target>\" - <reason>" when the target exists and the
  // user may not write it, when it is (or a link to) a device, FIFO or socket (nothing is written
  // then), or when its folder cannot take a new file (the reason then names the folder).
  explicit TSafeReplace(const std::string& targetName, TNewFileMode newFileMode = TNewFileMode::Usual,
                        TTemporary temporary = TTemporary::UnnamedWherePossible);
  // Without a successful Commit() the temporary file goes.
  ~TSafeReplace();
  TSafeReplace(const TSafeReplace&) = delete;
  TSafeReplace& operator=(const TSafeReplace&) = delete;

  // The temporary file, open for reading and writing.
  int Handle() const noexcept { return file_.Get(); }
  // Gives the new file the target's permissions (and, where the user may, its group), forces it
  // to the device and renames it over the target. Raises EInOutError "Error writing
  // \"<target>\" - <reason>" on failure; the target then keeps its old content. A second call
  // does nothing. After success, temporary files of this user that a killed save left in the
  // folder before this process started are removed.
  void Commit();
  const std::string& TargetName() const noexcept { return targetName_; }
  // The temporary file's name while it has one ("" while it is unnamed).
  const std::string& TemporaryName() const noexcept { return temporaryName_; }

private:
  bool OpenUnnamed();
  void OpenNamed();
  void LinkUnnamed();
  void SetPermissions();
  void RemoveTemporary() noexcept;
  [[noreturn]] void RaiseWriting(int error) const;
  [[noreturn]] void RaiseFolderNotWritable(int error) const;

  std::string targetName_;      // as the caller named it, for messages
  std::string resolvedTarget_;  // the file that is replaced (a symbolic link is followed)
  std::string folder_;
  TNewFileMode newFileMode_;
  TFileDescriptor file_;
  std::string temporaryName_;
  int signalSlot_ = -1;
  bool committed_ = false;
};

// Replaces the file at Path with Size bytes of Data through TSafeReplace.
void ReplaceFileContents(const std::string& path, const void* data, size_t size,
                         TSafeReplace::TNewFileMode newFileMode = TSafeReplace::TNewFileMode::Usual);

}  // namespace pixtrel
