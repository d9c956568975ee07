// The acquisition against the scanner layer's own "test" device, compared with what the scanner
// layer's command-line tool writes for the same settings.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "plugins/acquire/PresetSourceHost.h"
#include "plugins/acquire/TwainAcquisition.h"
#include "support/RunTool.h"
#include "support/SaneTestBackend.h"
#include "support/TempDir.h"

namespace pixtrel::test {
namespace {

// A configuration folder that enables only the test device, for the whole process.
class TTestDeviceConfig {
public:
  TTestDeviceConfig() {
    std::ofstream(dir_.File("dll.conf")) << "test\n";
    std::ofstream(dir_.File("test.conf")) << "number_of_devices 1\n";
    const char* old = std::getenv("SANE_CONFIG_DIR");
    if (old) saved_ = old;
    hadOld_ = old != nullptr;
    setenv("SANE_CONFIG_DIR", dir_.Path().c_str(), 1);
  }
  ~TTestDeviceConfig() {
    if (hadOld_)
      setenv("SANE_CONFIG_DIR", saved_.c_str(), 1);
    else
      unsetenv("SANE_CONFIG_DIR");
  }

private:
  testing::TempDir dir_;
  std::string saved_;
  bool hadOld_ = false;
};

// A portable anymap as the image model holds it: 1-bit set pixels black as 0, 16-bit grey as
// Gray16 bytes, colour as BGR with 16-bit samples reduced to their high byte.
struct TAnymap {
  int Width = 0, Height = 0;
  TPixelFormat Format = TPixelFormat::NoFormat;
  std::vector<std::vector<uint8_t>> Rows;
};

// The next header field, past white space and "#" comment lines.
std::string HeaderField(const std::string& file, size_t& at) {
  for (;;) {
    while (at < file.size() && std::isspace(static_cast<unsigned char>(file[at]))) ++at;
    if (at >= file.size() || file[at] != '#') break;
    while (at < file.size() && file[at] != '\n') ++at;
  }
  const size_t start = at;
  while (at < file.size() && !std::isspace(static_cast<unsigned char>(file[at]))) ++at;
  return file.substr(start, at - start);
}

TAnymap ParseAnymap(const std::string& file) {
  size_t at = 0;
  TAnymap map;
  const std::string magic = HeaderField(file, at);
  map.Width = std::stoi(HeaderField(file, at));
  map.Height = std::stoi(HeaderField(file, at));
  const int maxValue = magic == "P4" ? 1 : std::stoi(HeaderField(file, at));
  const size_t headerEnd = at + 1;  // one white-space character before the samples
  const auto* data = reinterpret_cast<const uint8_t*>(file.data()) + headerEnd;
  const int sampleBytes = maxValue > 255 ? 2 : 1;
  const int channels = magic == "P6" ? 3 : 1;
  const size_t inRow = magic == "P4" ? static_cast<size_t>((map.Width + 7) / 8)
                                     : static_cast<size_t>(map.Width * channels * sampleBytes);
  if (file.size() < headerEnd + inRow * static_cast<size_t>(map.Height)) return {};
  map.Format = channels == 3 ? TPixelFormat::Bgr24 : sampleBytes == 2 ? TPixelFormat::Gray16 : TPixelFormat::Indexed8;
  for (int y = 0; y < map.Height; ++y, data += inRow) {
    std::vector<uint8_t> row;
    for (int x = 0; x < map.Width; ++x) {
      if (magic == "P4") {
        row.push_back((data[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255);
      } else if (channels == 1 && sampleBytes == 2) {
        row.push_back(data[2 * x + 1]);  // big-endian in the file, little-endian in Gray16
        row.push_back(data[2 * x]);
      } else if (channels == 1) {
        row.push_back(data[x]);
      } else {
        for (int c = 2; c >= 0; --c) row.push_back(data[(3 * x + c) * sampleBytes]);
      }
    }
    map.Rows.push_back(std::move(row));
  }
  return map;
}

using TSettings = std::vector<TPresetSourceHost::TSetting>;

// The tool's arguments for settings. The tool names the scan area by its corner and its size
// (-l, -t, -x, -y) instead of by its corners.
std::vector<std::string> ToolArguments(const TSettings& settings) {
  std::vector<std::string> tool{"scanimage", "--device-name=test:0", "--format=pnm"};
  std::map<std::string, double> corner;
  for (const auto& [name, value] : settings) {
    if (name == "tl-x" || name == "tl-y") {
      corner[name] = std::stod(value);
      tool.push_back(name == "tl-x" ? "-l" : "-t");
      tool.push_back(value);
    } else if (name == "br-x" || name == "br-y") {
      tool.push_back(name == "br-x" ? "-x" : "-y");
      tool.push_back(std::to_string(std::stod(value) - corner[name == "br-x" ? "tl-x" : "tl-y"]));
    } else {
      tool.push_back("--" + name + "=" + value);
    }
  }
  return tool;
}

TEST(SaneTestDevice, AcquiredImageEqualsTheCommandLineToolsScan) {
  if (const std::string reason = testing::SaneTestBackendSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  TTestDeviceConfig config;
  const std::vector<TSettings> cases = {
      {{"mode", "Gray"}, {"depth", "8"}, {"test-picture", "Color pattern"}, {"resolution", "25"}},
      {{"mode", "Color"}, {"depth", "8"}, {"test-picture", "Color pattern"}, {"resolution", "25"}},
      {{"mode", "Gray"}, {"depth", "1"}, {"test-picture", "Grid"}, {"resolution", "30"}},
      {{"mode", "Gray"}, {"depth", "16"}, {"test-picture", "Color pattern"}, {"resolution", "20"}},
      {{"mode", "Color"}, {"depth", "16"}, {"test-picture", "Color pattern"}, {"resolution", "20"}},
      {{"mode", "Color"},
       {"three-pass", "yes"},
       {"three-pass-order", "GBR"},
       {"test-picture", "Color pattern"},
       {"resolution", "25"}},
      {{"mode", "Gray"}, {"hand-scanner", "yes"}, {"test-picture", "Grid"}, {"resolution", "25"}},
      {{"mode", "Color"},
       {"test-picture", "Color pattern"},
       {"resolution", "40"},
       {"tl-x", "10"},
       {"tl-y", "20"},
       {"br-x", "50"},
       {"br-y", "45"}},
  };
  for (const TSettings& settings : cases) {
    std::string trace;
    for (const auto& [name, value] : settings) trace += name + "=" + value + " ";
    SCOPED_TRACE(trace);
    const testing::TToolResult scanned = testing::RunToolWithStatus(ToolArguments(settings));
    ASSERT_EQ(scanned.exitCode, 0) << "scanimage failed";
    const TAnymap expected = ParseAnymap(scanned.output);
    ASSERT_GT(expected.Height, 0);

    TPresetSourceHost host("test:0", settings);
    TSaneSourceManagerLoader loader(host);
    std::vector<TLinearBitmap> images;
    TwainAcquire(loader, nullptr, nullptr, [&](TTwainNativeImage image) { images.push_back(std::move(*image)); });
    ASSERT_EQ(images.size(), 1u);
    const TLinearBitmap& image = images[0];
    EXPECT_EQ(image.PixelFormat(), expected.Format);
    ASSERT_EQ(image.Width(), expected.Width);
    ASSERT_EQ(image.Height(), expected.Height);
    int differentRows = 0;
    for (int32_t y = 0; y < image.Height(); ++y) {
      const uint8_t* row = image.RowAddress(y);
      const std::vector<uint8_t> got(row, row + image.Width() * image.PixelSize());
      if (got != expected.Rows[static_cast<size_t>(y)]) ++differentRows;
    }
    EXPECT_EQ(differentRows, 0);
  }
}

// Only the listing here: a read failure inside the test backend cancels its reader thread while
// that thread may hold the allocator's lock, and the cancel then hangs now and then. The fake
// scanner's table covers every fault in the middle of a frame.
TEST(SaneTestDevice, ListsTheTestDevice) {
  if (const std::string reason = testing::SaneTestBackendSkipReason(); !reason.empty()) GTEST_SKIP() << reason;
  TTestDeviceConfig config;
  TPresetSourceHost host("", {});
  TSaneSourceManagerLoader loader(host);
  const std::vector<TTwainIdentity> sources = TwainListSources(loader);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].ProductName, "test:0");
}

}  // namespace
}  // namespace pixtrel::test
