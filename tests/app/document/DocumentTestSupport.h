#pragma once
// Small images, a memory gauge that stages memory pressure, and counts of what the process
// keeps in its private temporary folder, for the document and undo tests.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "app/document/MemoryGauge.h"
#include "base/TemporaryStorage.h"
#include "image/LinearBitmap.h"

namespace pixtrel::testing {

struct TFakeMemoryGauge : TMemoryGauge {
  int64_t free = int64_t{1} << 40;
  int64_t FreeMemory() const override { return free; }
};

inline TLinearBitmap RandomImage(int32_t width, int32_t height, TPixelFormat format, uint32_t seed) {
  TLinearBitmap image(width, height, format);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width * image.PixelSize(); ++x) image.Row(y)[x] = static_cast<uint8_t>(random());
  return image;
}

inline bool SameImage(const TLinearBitmap& a, const TLinearBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat()) return false;
  const size_t row = static_cast<size_t>(a.Width()) * a.PixelSize();
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), row) != 0) return false;
  return true;
}

// Open descriptors of this process that point into its private temporary folder (unnamed
// files show there as "<folder>/#<inode> (deleted)").
inline int TemporaryDescriptors() {
  const std::string folder = ProcessTemporaryFolder();
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.rfind(folder + "/", 0) == 0) ++count;
  }
  return count;
}

inline int TemporaryFolderEntries() {
  const std::filesystem::path folder = ProcessTemporaryFolder();
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace pixtrel::testing
