#pragma once
// Saving a file without ever damaging the original: the new content goes into a temporary
// file in the target's own folder (so the final rename stays on one file system) and replaces
// the target only after the whole file was written and flushed. On any failure the temporary
// file is removed and the target keeps its old bytes.
#include <functional>
#include <string>

namespace pixtrel {

class TSeekableStream;

class TSafeFileSave {
public:
  // Creates the temporary file "<folder>/.<name>.XXXXXX" exclusively with mode 0600. A target
  // that is a symbolic link is resolved, so the file it points to is replaced, not the link.
  // Raises EInOutError "Error opening "<target>" - <system message>" when that fails.
  explicit TSafeFileSave(const std::string& target);
  // Removes the temporary file unless Commit succeeded; never raises.
  ~TSafeFileSave();
  TSafeFileSave(const TSafeFileSave&) = delete;
  TSafeFileSave& operator=(const TSafeFileSave&) = delete;

  // The open temporary file, read-write; stays owned by this object.
  int Handle() const { return handle_; }
  const std::string& TemporaryName() const { return temporaryName_; }

  // Flushes the file to disk, gives it the target's permission bits (or 0666 less the umask
  // for a new file) and renames it over the target. Raises EOSError when a step fails; the
  // target is then unchanged.
  void Commit();

private:
  std::string target_;
  std::string temporaryName_;
  int handle_ = -1;
  bool committed_ = false;
};

// Calls Write with a file stream over a safe temporary file and commits it when Write
// returns normally. Any exception from Write passes on and leaves Target untouched.
void SaveFileSafely(const std::string& target, const std::function<void(TSeekableStream&)>& write);

}  // namespace pixtrel
