#pragma once
// A private folder holding copies of the test plug-in libraries, whose permissions a test may
// change without touching the built ones.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace pixtrel::testing {

// The built test library of variant (fake_format, fake_save_only, ...).
inline std::string BuiltFakePlugin(const std::string& variant) {
  return std::string(PIXTREL_BIN_DIR) + "/test-plugins/" + variant + "/fake.so";
}

// How often the loaded fake library at libraryPath had LibFreeImage called, or -1 when it is not
// loaded.
inline int32_t FreeCount(const std::string& libraryPath) {
  void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return -1;
  const auto count = reinterpret_cast<int32_t (*)()>(dlsym(handle, "FakeFreeCount"));
  const int32_t result = count();
  dlclose(handle);
  return result;
}

class FakePluginFolder {
public:
  // Copies variant's library in as name (mode 0644).
  std::string Add(const std::string& variant, const std::string& name) {
    const std::string target = dir_.File(name);
    std::filesystem::copy_file(BuiltFakePlugin(variant), target);
    chmod(target.c_str(), 0644);
    return target;
  }
  std::string Path() const { return dir_.Path().string(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

private:
  TempDir dir_;
};

}  // namespace pixtrel::testing
