// Processing plug-in "Auto levels per channel": stretches each colour channel so that its
// darkest and brightest levels (ignoring the outer 0.5 % of the pixels on each side) become 0
// and 255. One command works in place (the host records the undo step); the other leaves the
// image as it is and opens the result as a new document.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/PluginImage.h"
#include "pixtrel/plugin.h"

namespace {

using pixtrel::plugin::IsGrayRamp;

constexpr int32_t kInPlace = 1;
constexpr int32_t kAsNewImage = 2;
// Parts of ten thousand of the pixels left out at each end of a channel's histogram.
constexpr int64_t kClipPerTenThousand = 50;

TPluginHostCallback host = nullptr;

using THistogram = std::array<int64_t, 256>;
using TLevelMap = std::array<uint8_t, 256>;

void ReportProgress(int32_t percent) {
  if (host != nullptr) host(PIXTREL_HOST_PROGRESS, &percent);
}

// The level below which (and above which) no more than the clipped share of the pixels lie.
void ClippedRange(const THistogram& histogram, int64_t total, int& low, int& high) {
  const int64_t clip = total * kClipPerTenThousand / 10000;
  int64_t seen = 0;
  for (low = 0; low < 255; ++low) {
    seen += histogram[low];
    if (seen > clip) break;
  }
  seen = 0;
  for (high = 255; high > 0; --high) {
    seen += histogram[high];
    if (seen > clip) break;
  }
}

// low -> 0, high -> 255, linear between, rounded half up; the identity when the range is empty.
TLevelMap StretchMap(const THistogram& histogram, int64_t total) {
  int low = 0;
  int high = 255;
  ClippedRange(histogram, total, low, high);
  TLevelMap map{};
  for (int v = 0; v < 256; ++v) {
    if (high <= low) {
      map[v] = static_cast<uint8_t>(v);
      continue;
    }
    const int range = high - low;
    const int clamped = v < low ? low : (v > high ? high : v);
    map[v] = static_cast<uint8_t>(((clamped - low) * 255 * 2 + range) / (2 * range));
  }
  return map;
}

// Channels of a row-interleaved image: 3 for Bgr24, 1 for grey.
void StretchPixels(TImageContainer& image, int channels) {
  std::vector<THistogram> histograms(static_cast<size_t>(channels), THistogram{});
  auto* pixels = static_cast<uint8_t*>(image.Pixels);
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * image.BytesPerLine;
    for (int32_t x = 0; x < image.Width * channels; ++x) ++histograms[static_cast<size_t>(x % channels)][row[x]];
  }
  ReportProgress(50);
  const int64_t total = int64_t{image.Width} * image.Height;
  std::vector<TLevelMap> maps;
  for (const THistogram& histogram : histograms) maps.push_back(StretchMap(histogram, total));
  for (int32_t y = 0; y < image.Height; ++y) {
    uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * image.BytesPerLine;
    for (int32_t x = 0; x < image.Width * channels; ++x) row[x] = maps[static_cast<size_t>(x % channels)][row[x]];
  }
  ReportProgress(100);
}

// A colour palette image: the palette's channels are stretched over the colours in use.
void StretchPalette(TImageContainer& image) {
  std::array<int64_t, 256> uses{};
  const auto* pixels = static_cast<const uint8_t*>(image.Pixels);
  for (int32_t y = 0; y < image.Height; ++y)
    for (int32_t x = 0; x < image.Width; ++x) ++uses[pixels[static_cast<ptrdiff_t>(y) * image.BytesPerLine + x]];
  const int64_t total = int64_t{image.Width} * image.Height;
  for (int channel = 0; channel < 3; ++channel) {
    THistogram histogram{};
    for (int i = 0; i < 256; ++i) histogram[image.Palette[i * 3 + channel]] += uses[i];
    const TLevelMap map = StretchMap(histogram, total);
    for (int i = 0; i < 256; ++i) image.Palette[i * 3 + channel] = map[image.Palette[i * 3 + channel]];
  }
  ReportProgress(100);
}

int32_t AutoLevels(TImageContainer& image) {
  if (image.Pixels == nullptr || image.Width < 1 || image.Height < 1) return PIXTREL_RESULT_UNSUPPORTED_FORMAT;
  if (image.PixelFormat == PIXTREL_PIXELS_BGR24) {
    StretchPixels(image, 3);
  } else if (image.PixelFormat == PIXTREL_PIXELS_INDEXED8 && IsGrayRamp(image.Palette)) {
    StretchPixels(image, 1);
  } else if (image.PixelFormat == PIXTREL_PIXELS_INDEXED8) {
    StretchPalette(image);
  } else {
    return PIXTREL_RESULT_UNSUPPORTED_FORMAT;
  }
  return PIXTREL_RESULT_OK;
}

// A copy of image's pixels and palette in buffers of our own.
struct TImageCopy {
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;
  TImageContainer container{};
  explicit TImageCopy(const TImageContainer& image) : container(image) {
    const size_t size = static_cast<size_t>(image.Height) * static_cast<size_t>(image.BytesPerLine);
    pixels.assign(static_cast<const uint8_t*>(image.Pixels), static_cast<const uint8_t*>(image.Pixels) + size);
    container.Pixels = pixels.data();
    if (image.Palette != nullptr) {
      palette.assign(image.Palette, image.Palette + 768);
      container.Palette = palette.data();
    }
    container.Options = nullptr;
  }
};

int32_t AutoLevelsAsNewImage(const TImageContainer& image) {
  if (image.Pixels == nullptr ||
      (image.PixelFormat != PIXTREL_PIXELS_BGR24 && image.PixelFormat != PIXTREL_PIXELS_INDEXED8))
    return PIXTREL_RESULT_UNSUPPORTED_FORMAT;
  TImageCopy copy(image);
  const int32_t result = AutoLevels(copy.container);
  if (result != PIXTREL_RESULT_OK) return result;
  TPluginNewDocument document{};
  document.Name = "Auto levels";
  document.Image = copy.container;
  if (host(PIXTREL_HOST_NEW_DOCUMENT, &document) == 0) return PIXTREL_RESULT_BAD_DATA;
  host(PIXTREL_HOST_REPAINT, nullptr);
  // The active image is left as it was: its undo step is dropped without a message.
  return PIXTREL_RESULT_CANCELLED;
}

int32_t AddCommand(const char* caption, const char* hint, int32_t tag) {
  TPluginMenuCommand command{"Plugins", caption, hint, tag};
  return host(PIXTREL_HOST_ADD_MENU_COMMAND, &command);
}

}  // namespace

extern "C" {

PIXTREL_PLUGIN_EXPORT int32_t PixtrelPluginInterfaceVersion(void) { return PIXTREL_PLUGIN_INTERFACE_VERSION; }

PIXTREL_PLUGIN_EXPORT int32_t RegisterPlugin(TPluginHostCallback callback) {
  host = callback;
  if (host == nullptr) return 0;
  const bool added =
      AddCommand("Auto levels per channel", "Stretch each colour channel to the full range", kInPlace) != 0 &&
      AddCommand("Auto levels per channel as new image...", "The same, in a new image", kAsNewImage) != 0;
  return added ? 1 : 0;
}

PIXTREL_PLUGIN_EXPORT int32_t ProcessImage(int32_t command, TImageContainer* image) {
  if (image == nullptr) return PIXTREL_RESULT_UNSUPPORTED_FORMAT;
  switch (command) {
    case kInPlace: return AutoLevels(*image);
    case kAsNewImage: return AutoLevelsAsNewImage(*image);
    default: return PIXTREL_RESULT_CANCELLED;
  }
}

}  // extern "C"
