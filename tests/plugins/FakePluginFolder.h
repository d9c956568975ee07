#pragma once
// A private folder holding copies of the test plug-in libraries, whose permissions a test may
// change without touching the built ones.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace pixtrel::testing {

// The built test library of variant (fake_format, fake_save_only, ...).
inline std::string BuiltFakePlugin(const std::string& variant) {
  return std::string(PIXTREL_BIN_DIR) + "/test-plugins/" + variant + "/fake.so";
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
