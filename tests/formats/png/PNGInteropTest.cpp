// Files the PNG writer makes must satisfy other tools: pngcheck finds no fault and Pillow
// decodes the same pixels.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"

namespace fs = std::filesystem;
using namespace pixtrel;

namespace {

int RunCommand(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    if (output) output->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TLinearBitmap MakeImage(TPixelFormat format, unsigned seed) {
  TLinearBitmap bitmap(41, 17, format);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t i = 0; i < bitmap.Width() * bitmap.PixelSize(); ++i)
      bitmap.Row(y)[i] = static_cast<uint8_t>(i * 3 + y * 11 + random() % 16);
  if (format == TPixelFormat::Indexed8)
    for (int i = 0; i < 256; ++i) bitmap.Palette()[i] = {uint8_t(255 - i), uint8_t(i * 3), uint8_t(i | 1)};
  return bitmap;
}

// The bytes Pillow decodes for the image: palette indices, 16-bit grey as little-endian values
// (narrowed from Pillow's 32-bit mode by the script), colour as red, green, blue.
std::string PillowBytes(const TLinearBitmap& bitmap) {
  std::string out;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.PixelFormat() == TPixelFormat::Bgr24) {
        out += static_cast<char>(row[3 * x + 2]);
        out += static_cast<char>(row[3 * x + 1]);
        out += static_cast<char>(row[3 * x]);
      } else {
        out.append(reinterpret_cast<const char*>(row + x * bitmap.PixelSize()),
                   static_cast<size_t>(bitmap.PixelSize()));
      }
    }
  }
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace

TEST(PNGInterop, WrittenFilesPassPngcheckAndDecodeInPillow) {
  if (RunCommand("command -v pngcheck >/dev/null && /usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
    GTEST_SKIP() << "pngcheck or Pillow missing";
  const fs::path folder = fs::temp_directory_path() / ("pixtrel-png-interop-" + std::to_string(getpid()));
  fs::create_directories(folder);
  struct Written {
    fs::path path;
    std::string pixels;
  };
  std::vector<Written> files;
  unsigned seed = 1;
  for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Gray16, TPixelFormat::Bgr24})
    for (int32_t mode = -3; mode <= 4; ++mode) {
      const TLinearBitmap image = MakeImage(format, seed++);
      TSaveOptions options;
      options.Put(TPNGSaveOptions{.FilterMode = mode});
      const fs::path path =
          folder / ("f" + std::to_string(static_cast<int>(format)) + "_m" + std::to_string(mode + 3) + ".png");
      PNGLoader().SaveToFile(path.string(), "PNG", image, options);
      files.push_back({path, PillowBytes(image)});
    }

  std::string list;
  for (const Written& w : files) list += " '" + w.path.string() + "'";
  std::string pngcheckOutput;
  EXPECT_EQ(RunCommand("pngcheck -q" + list + " 2>&1", &pngcheckOutput), 0) << pngcheckOutput;

  std::string decoded;
  ASSERT_EQ(
      RunCommand("/usr/bin/python3 -c 'import sys, numpy\nfrom PIL import Image\n"
                 "for f in sys.argv[1:]:\n"
                 "  im = Image.open(f)\n"
                 "  data = numpy.asarray(im).astype(\"<u2\").tobytes() if im.mode.startswith(\"I\") else im.tobytes()\n"
                 "  print(data.hex())'" +
                     list,
                 &decoded),
      0);
  size_t lineStart = 0;
  for (const Written& w : files) {
    const size_t lineEnd = decoded.find('\n', lineStart);
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_TRUE(decoded.substr(lineStart, lineEnd - lineStart) == Hex(w.pixels)) << w.path.filename();
    lineStart = lineEnd + 1;
  }
  fs::remove_all(folder);
}
