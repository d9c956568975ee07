#pragma once
// A fresh folder for one test, removed with its contents afterwards.
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace pixtrel::testing {

class TempDir {
public:
  TempDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/pixtrel-test-XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

}  // namespace pixtrel::testing
