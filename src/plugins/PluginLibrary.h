#pragma once
// A plug-in shared library, loaded only when nobody but its owner could have changed it: the
// library and its folder must be owned by the running user or root and be writable by no group
// or other user. Loaded with dlopen(RTLD_NOW | RTLD_LOCAL) by absolute path, so a library's
// symbols never resolve another's, and unloaded when the object ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugins/PluginNotify.h"

namespace pixtrel {

class TPluginLibrary {
public:
  // Loads path (absolute). Raises EOSError with the reason when a check fails or dlopen does.
  explicit TPluginLibrary(const std::string& path);
  ~TPluginLibrary();
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  // The address of an exported name, or null.
  void* Symbol(const char* name) const;
  // Symbol(name) as a function pointer of type F, or null.
  template <class F>
  F Function(const char* name) const {
    return reinterpret_cast<F>(Symbol(name));
  }
  // Raises EOSError unless the library answers PixtrelPluginInterfaceVersion() with the version
  // this program was built with.
  void RequireInterfaceVersion() const;

  const std::string& Path() const { return path_; }

private:
  std::string path_;
  void* handle_ = nullptr;
};

// Raises EOSError when path (a file or folder) is writable by a group or other users, or owned
// by someone other than the running user and root.
void RequireOwnerOnlyWritable(const std::string& path);

// The regular files of folder whose names end in suffix, as absolute paths sorted by name. A
// folder that does not exist gives none.
std::vector<std::string> LibraryFilesIn(const std::string& folder, const std::string& suffix);

// Calls load with every "*.so" of folder in name order, telling notify about each before (empty
// message) and when load raises (its message); returns how many load accepted. A folder that
// may be changed by another user is refused as a whole (notify names the folder).
int LoadLibrariesOf(const std::string& folder, const TPluginNotify& notify,
                    const std::function<void(const std::string& path)>& load);

}  // namespace pixtrel
