#pragma once
// The program's own temporary folder: one per process, created on first use under $TMPDIR (or
// /tmp) with a unique name and mode 0700, and removed with its contents when the object goes.
#include <string>

namespace pixtrel {

class TPrivateTempFolder {
public:
  // prefix starts the folder name, e.g. the application title.
  explicit TPrivateTempFolder(std::string prefix);
  ~TPrivateTempFolder();
  TPrivateTempFolder(const TPrivateTempFolder&) = delete;
  TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;

  // The folder with a trailing "/", created now if needed. Raises EOSError on failure.
  const std::string& Path();
  bool Created() const { return !path_.empty(); }
  // Deletes the folder and everything in it (symbolic links are removed, not followed).
  void Remove() noexcept;

private:
  std::string prefix_;
  std::string path_;
};

}  // namespace pixtrel
