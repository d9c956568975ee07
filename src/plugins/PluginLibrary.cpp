/*
 * Loads plug-in shared libraries only after checking who could have changed them, and walks a
 * folder's libraries in name order. The TPluginLibrary constructor resolves links, checks the
 * folder and then the file with RequireOwnerOnlyWritable, and only then calls dlopen on the
 * resolved path. LoadLibrariesOf checks the folder itself first, then passes each file from
 * LibraryFilesIn to the caller's load function. It turns the exceptions these steps raise into
 * notify messages.
 */
#include "plugins/PluginLibrary.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <string>

#include "base/Exceptions.h"
#include "base/PathUtils.h"
#include "pixtrel/plugin.h"

namespace pixtrel {

namespace {

[[noreturn]] void RaiseRefused(const std::string& what) { throw EOSError(what); }

std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  // realpath fails for a missing file or a broken link. The OS error is raised before any check or
  // dlopen.
  if (realpath(path.c_str(), resolved) == nullptr) RaiseLastOSError();
  return resolved;
}

}  // namespace

void RequireOwnerOnlyWritable(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) RaiseLastOSError();
  // Only group and other write bits are refused; the owner's own write bit is allowed. Mode 0755
  // passes and 0775 is refused.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) RaiseRefused(path + " is writable by other users");
  if (info.st_uid != getuid() && info.st_uid != 0) RaiseRefused(path + " belongs to another user");
}

TPluginLibrary::TPluginLibrary(const std::string& path) : path_(path) {
  // The checks look at the file dlopen will map, not at a link that points to it.
  const std::string real = ResolvedPath(path);
  // The folder is checked too: whoever can write the folder could rename or replace the library
  // file in it.
  RequireOwnerOnlyWritable(FolderOf(real));
  RequireOwnerOnlyWritable(real);
  struct stat info {};
  if (stat(real.c_str(), &info) != 0) RaiseLastOSError();
  if (!S_ISREG(info.st_mode)) RaiseRefused(path + " is not a file");
  // RTLD_NOW resolves every symbol at load, so a library with an unresolved symbol is refused here
  // rather than in the middle of a call. RTLD_LOCAL keeps its symbols from serving libraries
  // loaded later.
  handle_ = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    // dlerror may return null, and then the generic message is used.
    const char* reason = dlerror();
    RaiseRefused(reason != nullptr ? reason : "Unable to load library");
  }
}

TPluginLibrary::~TPluginLibrary() {
  // Unloading makes every pointer obtained through Symbol invalid, so such pointers must not
  // outlive this object.
  if (handle_ != nullptr) dlclose(handle_);
}

void* TPluginLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

void TPluginLibrary::RequireInterfaceVersion() const {
  const auto version = Function<TPixtrelPluginInterfaceVersion>("PixtrelPluginInterfaceVersion");
  if (version == nullptr) RaiseRefused("The library does not export PixtrelPluginInterfaceVersion");
  // The library's own function reports the version. A mismatch is refused with both numbers in the
  // message.
  const int32_t found = version();
  if (found != PIXTREL_PLUGIN_INTERFACE_VERSION)
    RaiseRefused("The library has interface version " + std::to_string(found) + ", this program needs " +
                 std::to_string(PIXTREL_PLUGIN_INTERFACE_VERSION));
}

std::vector<std::string> LibraryFilesIn(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> files;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The name must be longer than the suffix, so a file named just ".so" is skipped. The
    // comparison is case-sensitive, so "x.SO" is skipped too.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    // stat follows links, so a link to a regular file is listed. A broken link or a folder whose
    // name ends in ".so" is not.
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.push_back(path);
  }
  closedir(dir);
  // readdir returns entries in no set order. All paths share the folder prefix, so sorting the
  // paths gives a fixed load order by name.
  std::sort(files.begin(), files.end());
  return files;
}

int LoadLibrariesOf(const std::string& folder, const TPluginNotify& notify,
                    const std::function<void(const std::string& path)>& load) {
  try {
    RequireOwnerOnlyWritable(folder);
  } catch (const Exception& e) {
    notify(folder, e.Message());
    return 0;
  }
  int loaded = 0;
  for (const std::string& path : LibraryFilesIn(folder, ".so")) {
    notify(path, {});
    try {
      load(path);
      ++loaded;
    } catch (const std::exception& e) {
      notify(path, e.what());
    }
  }
  return loaded;
}

}  // namespace pixtrel
