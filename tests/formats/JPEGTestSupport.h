#pragma once
// Helpers of the JPEG tests: fixture files, djpeg's PNM references, temporary folders and
// running the oracle tools (exiftool, djpeg) with an argument list.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel::test {

// A bitmap's pixels without row padding, for comparing with reference images.
inline std::vector<uint8_t> PackedPixels(const TLinearBitmap& bitmap) {
  std::vector<uint8_t> pixels;
  const size_t row = size_t(bitmap.Width()) * bitmap.PixelSize();
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    pixels.insert(pixels.end(), bitmap.RowAddress(y), bitmap.RowAddress(y) + row);
  return pixels;
}

inline std::string JPEGFixture(const std::string& name) {
  return std::string(PIXTREL_TEST_DATA) + "/jpeg/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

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

struct TToolResult {
  std::string output;  // stdout, and stderr too when asked for
  int exit_code = -1;
};

// Runs Arguments[0] with the other arguments (no shell).
inline TToolResult RunToolWithStatus(const std::vector<std::string>& arguments,
                                     bool with_stderr = false) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], 1);
    if (with_stderr) dup2(pipe_ends[1], 2);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_ends[1]);
  std::string output;
  char buffer[4096];
  ssize_t count;
  while ((count = read(pipe_ends[0], buffer, sizeof(buffer))) > 0) output.append(buffer, size_t(count));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// What the tool wrote to stdout.
inline std::string RunTool(const std::vector<std::string>& arguments) {
  return RunToolWithStatus(arguments).output;
}

// A fresh folder for one test, removed afterwards.
class TTemporaryFolder {
public:
  TTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pixtrel-jpeg-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TTemporaryFolder() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

}  // namespace pixtrel::test
