#pragma once
// Helpers of the JPEG tests: fixture files and djpeg's PNM references.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "image/LinearBitmap.h"
#include "support/Files.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel::test {

// A bitmap's pixels without row padding, for comparing with reference images.
inline std::vector<uint8_t> PackedPixels(const TLinearBitmap& bitmap) {
  std::vector<uint8_t> pixels;
  const size_t row = size_t(bitmap.Width()) * bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    pixels.insert(pixels.end(), bitmap.RowAddress(y), bitmap.RowAddress(y) + row);
  return pixels;
}

inline std::string JPEGFixture(const std::string& name) { return std::string(PIXTREL_TEST_DATA) + "/jpeg/" + name; }

// A binary PGM (P5) or PPM (P6) with maxval 255 as djpeg writes it; PPM pixels are turned
// into blue-green-red order to match the decoder's output.
struct TPnmImage {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> pixels;
};

inline TPnmImage ReadPnmAsBgr(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  TPnmImage image;
  in >> magic >> image.width >> image.height >> maxval;
  in.get();
  image.channels = magic == "P6" ? 3 : 1;
  image.pixels.resize(size_t(image.width) * image.height * image.channels);
  in.read(reinterpret_cast<char*>(image.pixels.data()), std::streamsize(image.pixels.size()));
  if (image.channels == 3)
    for (size_t i = 0; i < image.pixels.size(); i += 3) std::swap(image.pixels[i], image.pixels[i + 2]);
  return image;
}

using testing::ReadFileBytes;
using testing::RunTool;
using testing::RunToolWithStatus;
using testing::TempDir;
using testing::TToolResult;
using testing::WriteFileBytes;

}  // namespace pixtrel::test
