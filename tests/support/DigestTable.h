#pragma once
// Stored digests of images, for the tests that hold faster code to the bytes the code gave
// before: the digest of an image, and the table of "KEY<separator>DIGEST" lines it is compared with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "image/LinearBitmap.h"

namespace pixtrel::testing {

// FNV-1a over the geometry, the palette and the pixel bytes of every row (no padding).
inline std::string ImageDigest(const TLinearBitmap& image) {
  uint64_t hash = 0xcbf29ce484222325ull;
  auto add = [&](const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  };
  const int32_t header[3] = {image.Width(), image.Height(), static_cast<int32_t>(image.PixelFormat())};
  add(reinterpret_cast<const uint8_t*>(header), sizeof header);
  if (image.PixelFormat() == TPixelFormat::Indexed8 && image.Palette())
    add(reinterpret_cast<const uint8_t*>(image.Palette()), 768);
  if (image.HasImage())
    for (int32_t y = 0; y < image.Height(); ++y)
      add(image.Row(y), static_cast<size_t>(image.Width()) * image.PixelSize());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The table at Path: each line split at the last Separator into key and digest; empty lines and
// lines starting with '#' are skipped. Empty when the file is missing.
inline std::map<std::string, std::string> ReadDigestTable(const std::string& path, std::string_view separator) {
  std::map<std::string, std::string> table;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const size_t split = line.rfind(separator);
    if (line.empty() || line[0] == '#' || split == std::string::npos) continue;
    table[line.substr(0, split)] = line.substr(split + separator.size());
  }
  return table;
}

// The file named by PIXTREL_RECORD_DIGESTS, into which a test appends its lines instead of
// comparing them; nullptr when not recording.
inline const char* DigestRecordFile() { return std::getenv("PIXTREL_RECORD_DIGESTS"); }

}  // namespace pixtrel::testing
