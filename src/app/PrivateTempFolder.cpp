/*
 * Creates a private temporary folder on the first Path call and deletes the whole tree in Remove,
 * which the destructor also calls; Created tells whether a folder exists now.
 */
#include "app/PrivateTempFolder.h"

#include <ftw.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

#include "image/Exceptions.h"

namespace pixtrel {

namespace {
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

std::string TempRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  // TMPDIR is used only when it holds an absolute path; an empty or relative value falls back to
  // /tmp.
  return (tmpdir && tmpdir[0] == '/') ? tmpdir : "/tmp";
}

std::string SafeNamePart(const std::string& prefix) {
  std::string name;
  // A slash would move the folder into a sub-path, so it becomes "_": the prefix "a/b" gives
  // "a_b-XXXXXX".
  for (char c : prefix) name += (c == '/' || c == '\0') ? '_' : c;
  return name;
}
}  // namespace

TPrivateTempFolder::TPrivateTempFolder(std::string prefix) : prefix_(std::move(prefix)) {}

TPrivateTempFolder::~TPrivateTempFolder() { Remove(); }

const std::string& TPrivateTempFolder::Path() {
  if (path_.empty()) {
    std::string pattern = TempRoot() + "/" + SafeNamePart(prefix_) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) RaiseLastOSError();  // mkdtemp creates it with mode 0700
    path_ = pattern + "/";
  }
  return path_;
}

void TPrivateTempFolder::Remove() noexcept {
  if (path_.empty()) return;
  ::nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  path_.clear();
}

}  // namespace pixtrel
