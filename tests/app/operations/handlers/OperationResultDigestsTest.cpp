// What the everyday operations give, pinned down before their inner loops are made faster: each
// operation runs through the dispatcher (the path of the GUI and pixtrel-cli) on generated images
// of awkward and large sizes in every window format, with one thread and with several, and the
// result's digest is compared with the table in tests/data/app/operation_digests.txt. A faster
// loop must give the same bytes; one and several threads must agree.
//
// The table was written by this test on the code as it was before any of these loops changed:
//   PIXTREL_RECORD_DIGESTS=tests/data/app/operation_digests.txt build/tests/test_app
//     --gtest_filter='*OperationDigests*'   (then sort the file)
// Re-record only for an operation added to the list, never to make a changed result pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "app/operations/handlers/OperationUi.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "support/BuildKind.h"
#include "support/DigestTable.h"

namespace pixtrel {
namespace {

struct TDigestCase {
  const char* operation;
  // Parameters as pixtrel-cli takes them; "SCALE:f" stands for width= and height= of the image's
  // size times f (at least 1).
  std::vector<std::string> parameters;
};

// The operations whose loops are being made faster, with the parameters users run them with.
const std::vector<TDigestCase>& Cases() {
  static const std::vector<TDigestCase> cases = {
      {"invert", {}},
      {"invert", {"gamma=2.2"}},
      {"convert-to-grayscale", {}},
      {"convert-to-grayscale", {"gamma=2.2"}},
      {"convert-to-24-bit", {}},
      {"convert-to-256-colors", {}},
      {"flip", {}},
      {"mirror", {}},
      {"rotate-left", {}},
      {"rotate-right", {}},
      {"rotate-180", {}},
      {"smooth", {"filter-size=2", "filter-type=2"}},
      {"smooth", {"filter-size=10", "filter-type=2"}},
      {"smooth", {"filter-size=3", "filter-type=1"}},
      {"smooth", {"filter-size=4", "filter-type=0"}},
      {"smooth", {"filter-size=3", "filter-type=2", "direction=1"}},
      {"sharpen", {}},
      {"sharpen", {"strength=40", "edge-detection=3", "treat-color-planes-separately=1"}},
      {"highpass-filter", {"filter-size=2"}},
      {"user-defined-filter", {"preset=2", "preset-parameter=5"}},
      {"user-defined-filter", {"preset=3", "preset-parameter=3"}},
      {"user-defined-filter", {"preset=8"}},
      {"median-filter", {"size=3"}},
      {"median-filter", {"size=5"}},
      {"median-filter", {"size=7"}},
      {"erosion", {}},
      {"dilation", {}},
      {"open", {}},
      {"close", {}},
      {"resize", {"SCALE:1.37", "method=bilinear-interpolation"}},
      {"resize", {"SCALE:0.5", "method=bilinear-interpolation"}},
      {"resize", {"SCALE:0.5", "method=lanczos-a-3"}},
      {"resize", {"SCALE:1.37", "method=lanczos-a-3"}},
      {"rotate", {"angle=30"}},
      {"rotate", {"angle=-7.5", "background=#204060"}},
      // Resampling at gamma 1: bilinear and Lanczos resize and rotation without gamma tables.
      {"resize", {"SCALE:1.37", "method=bilinear-interpolation", "gamma=1"}},
      {"resize", {"SCALE:0.8", "method=bilinear-interpolation", "gamma=1"}},
      {"resize", {"SCALE:0.5", "method=lanczos-a-3", "gamma=1"}},
      {"resize", {"SCALE:1.37", "method=lanczos-a-3", "gamma=1"}},
      {"rotate", {"angle=30", "gamma=1"}},
      {"rotate", {"angle=-7.5", "gamma=1", "background=#204060"}},
      // Recursive smoothing and high-pass: the other directions, gamma and the edge magnitude.
      {"smooth", {"filter-size=4", "filter-type=0", "gamma=2.2", "direction=2"}},
      {"smooth", {"filter-size=7", "filter-type=0", "direction=1"}},
      {"smooth", {"filter-size=4", "filter-type=0", "gamma=2.2"}},
      {"highpass-filter", {"filter-size=3", "absolute-value=1"}},
      {"highpass-filter", {"filter-size=5", "direction=2"}},
      {"highpass-filter", {"filter-size=0.5", "direction=1", "absolute-value=1"}},
      {"sharpen", {"strength=3", "edge-detection=9"}},
  };
  return cases;
}

struct TImageSize {
  int32_t width;
  int32_t height;
};

// Sizes that catch edge handling (one pixel, narrower than a vector, one row, one column) and a
// photo-sized one that spans many bands and threads.
std::vector<TImageSize> Sizes() {
  std::vector<TImageSize> sizes = {{1, 1}, {7, 3}, {1000, 1}, {1, 1000}};
  // A sanitizer build runs the same loops on the small sizes; 12 MP would take it minutes.
  if (!testing::kAddressSanitizer && !testing::kThreadSanitizer) sizes.push_back({4000, 3000});
  return sizes;
}

enum class TKind { Colour, GreyPalette, ColourPalette };
constexpr TKind kKinds[] = {TKind::Colour, TKind::GreyPalette, TKind::ColourPalette};
const char* KindName(TKind kind) {
  switch (kind) {
    case TKind::Colour: return "bgr24";
    case TKind::GreyPalette: return "grey8";
    case TKind::ColourPalette: return "palette8";
  }
  return "";
}

// A photo-like colour at (x, y): smooth gradients, a few hard edges and a little fixed noise.
uint8_t Channel(int32_t x, int32_t y, int32_t channel, uint32_t& noise) {
  noise = noise * 1664525u + 1013904223u;
  const int32_t gradient = (x * (3 + channel) + y * (5 - channel)) / 7;
  const int32_t edge = ((x / 37 + y / 23 + channel) % 3 == 0) ? 60 : 0;
  return static_cast<uint8_t>((gradient + edge + static_cast<int32_t>(noise >> 28)) & 0xFF);
}

TLinearBitmap MakeImage(TImageSize size, TKind kind) {
  const bool indexed = kind != TKind::Colour;
  TLinearBitmap image(size.width, size.height, indexed ? TPixelFormat::Indexed8 : TPixelFormat::Bgr24);
  if (indexed) {
    TPaletteEntry* palette = image.Palette();
    for (int32_t i = 0; i < 256; ++i) {
      if (kind == TKind::GreyPalette) {
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
      } else if (i < 216) {  // a 6 x 6 x 6 cube, then greys
        palette[i] = {static_cast<uint8_t>(i % 6 * 51), static_cast<uint8_t>(i / 6 % 6 * 51),
                      static_cast<uint8_t>(i / 36 * 51)};
      } else {
        const auto grey = static_cast<uint8_t>((i - 216) * 255 / 39);
        palette[i] = {grey, grey, grey};
      }
    }
  }
  uint32_t noise = 12345;
  for (int32_t y = 0; y < size.height; ++y) {
    uint8_t* row = image.Row(y);
    for (int32_t x = 0; x < size.width; ++x) {
      const uint8_t b = Channel(x, y, 0, noise), g = Channel(x, y, 1, noise), r = Channel(x, y, 2, noise);
      if (kind == TKind::Colour) {
        row[x * 3] = b, row[x * 3 + 1] = g, row[x * 3 + 2] = r;
      } else if (kind == TKind::GreyPalette) {
        row[x] = static_cast<uint8_t>((b + 2 * g + r) / 4);
      } else {
        row[x] = static_cast<uint8_t>(b / 43 + g / 43 * 6 + r / 43 * 36);
      }
    }
  }
  return image;
}

// Sets the case's parameters as the command line would.
class TFixedParameters : public TOperationUi {
public:
  explicit TFixedParameters(std::vector<std::pair<std::string, std::string>> parameters)
      : parameters_(std::move(parameters)) {}
  bool EditParameters(const TCommandRow&, TLinearBitmap&, TParameterValues& values) override {
    for (const auto& [name, text] : parameters_) values.Set(name, text);
    return true;
  }
  bool AskFeather(int32_t&) override { return true; }

private:
  std::vector<std::pair<std::string, std::string>> parameters_;
};

std::vector<std::pair<std::string, std::string>> ParametersFor(const TDigestCase& test, TImageSize size) {
  std::vector<std::pair<std::string, std::string>> parameters;
  for (const std::string& parameter : test.parameters) {
    if (parameter.starts_with("SCALE:")) {
      const double scale = std::stod(parameter.substr(6));
      auto scaled = [scale](int32_t length) {
        return std::to_string(std::max(1, static_cast<int32_t>(length * scale + 0.5)));
      };
      parameters.emplace_back("width", scaled(size.width));
      parameters.emplace_back("height", scaled(size.height));
    } else {
      const size_t equals = parameter.find('=');
      parameters.emplace_back(parameter.substr(0, equals), parameter.substr(equals + 1));
    }
  }
  return parameters;
}

// The result's digest, or "refused: MESSAGE" when the operation refuses the image.
std::string RunCase(const TDigestCase& test, TImageSize size, TKind kind, int32_t processors) {
  const ProcessorCountOverride override(processors);
  const TCommandRow* row = FindCommandByCliName(test.operation);
  if (row == nullptr) return "unknown operation";
  TBitmapDocument document(MakeImage(size, kind), 0);
  TFixedParameters ui(ParametersFor(test, size));
  try {
    TImageDispatcher(document, ui).Run(row->id);
  } catch (const Exception& e) {
    return "refused: " + e.Message();
  }
  return testing::ImageDigest(document.Image());
}

std::string CaseName(const TDigestCase& test) {
  std::string name = test.operation;
  for (const std::string& parameter : test.parameters) name += " " + parameter;
  return name;
}

std::string Key(const TDigestCase& test, TKind kind, TImageSize size) {
  return CaseName(test) + " | " + KindName(kind) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string TablePath() { return std::string(PIXTREL_TEST_DATA) + "/app/operation_digests.txt"; }

// The stored table: "KEY = DIGEST" per line (a refusal's message holds spaces).
const std::map<std::string, std::string>& StoredDigests() {
  static const std::map<std::string, std::string> table = testing::ReadDigestTable(TablePath(), " = ");
  return table;
}

// Appends to the file named by PIXTREL_RECORD_DIGESTS (sorted by the caller afterwards).
void Record(const std::string& key, const std::string& digest) {
  static std::mutex lock;
  const std::scoped_lock guard(lock);
  std::ofstream(testing::DigestRecordFile(), std::ios::app) << key << " = " << digest << "\n";
}

class OperationDigestsTest : public ::testing::TestWithParam<size_t> {};

TEST_P(OperationDigestsTest, SameBytesAsRecordedAtOneAndSeveralThreads) {
  const TDigestCase& test = Cases()[GetParam()];
  const bool recording = testing::DigestRecordFile() != nullptr;
  for (const TImageSize size : Sizes()) {
    for (const TKind kind : kKinds) {
      const std::string key = Key(test, kind, size);
      const std::string single = RunCase(test, size, kind, 1);
      const std::string several = RunCase(test, size, kind, 4);
      EXPECT_EQ(single, several) << key << ": one thread and four differ";
      if (recording) {
        Record(key, single);
        continue;
      }
      const auto stored = StoredDigests().find(key);
      if (stored == StoredDigests().end()) {
        ADD_FAILURE() << key << ": not in " << TablePath();
        continue;
      }
      EXPECT_EQ(single, stored->second) << key;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, OperationDigestsTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           std::string name = CaseName(Cases()[info.param]);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return std::to_string(info.param) + "_" + name;
                         });

}  // namespace
}  // namespace pixtrel
