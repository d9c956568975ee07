// Image-format plug-in for WebP files through libwebp. Reads lossy and lossless still images (an
// alpha channel is dropped: the colours are kept as stored); writes lossy images at a quality
// ("quality=0..100" in the options text, 75 by default) or lossless ones ("lossless").
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/PluginImage.h"
#include "pixtrel/plugin.h"

namespace {

using namespace pixtrel::plugin;

// The largest file read into memory; a WebP file cannot describe an image we could hold with
// more.
constexpr int64_t kMaxFileBytes = int64_t{1} << 30;
constexpr float kDefaultQuality = 75.0F;
// The largest width and height the format stores.
constexpr int32_t kMaxWebPDimension = 16383;
// Failures of our own beyond the shared codes; the host reports them with the number.
constexpr int32_t kResultTooLargeForWebP = 6;
constexpr int32_t kResultEncodingFailed = 7;

// Deleter for unique_ptr, which never calls it with a null pointer, so a failed fopen needs no
// check here.
struct TFileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Reads the whole file into data, which is resized to the exact length first; false when the size
// lookup gives a negative value, when the file exceeds kMaxFileBytes, or when fopen or a short
// fread fails. An empty file reads zero bytes and succeeds.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& data) {
  const int64_t size = FileSizeOf(fileName);
  if (size < 0 || size > kMaxFileBytes) return false;
  std::unique_ptr<FILE, TFileCloser> file(std::fopen(fileName, "rb"));
  if (!file) return false;
  data.resize(static_cast<size_t>(size));
  return std::fread(data.data(), 1, data.size(), file.get()) == data.size();
}

// With an allocator the decoder writes straight into the host's rows.
int32_t LoadWebP(const char* fileName, TImageContainer& image, const TPixelAllocator* allocator) {
  std::vector<uint8_t> data;
  if (!ReadWholeFile(fileName, data)) return PIXTREL_RESULT_OPEN_FAILED;
  WebPBitstreamFeatures features{};
  // Only the header is read here; animated files are refused because only still images are
  // decoded.
  if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK || features.has_animation)
    return PIXTREL_RESULT_BAD_DATA;
  // The declared size is checked against the file length, at 3 bytes per pixel, before any pixels
  // are allocated.
  if (!DeclaredImageFits(features.width, features.height, 3, static_cast<int64_t>(data.size())))
    return PIXTREL_RESULT_BAD_DATA;
  TImageContainer decoded{};
  decoded.Options = image.Options;
  // With a host allocator the host sets the row length; otherwise rows are packed at width*3
  // bytes, so a width of 100 gives 300-byte rows.
  const bool allocated = allocator != nullptr ? AllocateHostContainer(decoded, features.width, features.height,
                                                                      PIXTREL_PIXELS_BGR24, *allocator)
                                              : AllocateContainer(decoded, features.width, features.height,
                                                                  features.width * 3, PIXTREL_PIXELS_BGR24, false);
  if (!allocated) return PIXTREL_RESULT_BAD_DATA;
  // The buffer size passed to the decoder is the stride times the height, so row padding counts
  // too: stride 304 and height 10 give 3040 bytes. The decoder writes blue, green, red per pixel
  // at that stride and returns null on failure.
  const size_t outputBytes = static_cast<size_t>(decoded.BytesPerLine) * static_cast<size_t>(decoded.Height);
  if (WebPDecodeBGRInto(data.data(), data.size(), static_cast<uint8_t*>(decoded.Pixels), outputBytes,
                        decoded.BytesPerLine) == nullptr) {
    // Only the container from AllocateContainer is released here.
    if (allocator == nullptr) FreeContainer(decoded);
    return PIXTREL_RESULT_BAD_DATA;
  }
  decoded.Options = image.Options;
  // image is assigned only on success, so a failed load leaves the caller's container as it was.
  image = decoded;
  return PIXTREL_RESULT_OK;
}

// The image as packed blue, green, red rows (palette images through their palette).
std::vector<uint8_t> BgrRows(const TImageContainer& image) {
  // The output has no row padding: width 10 with BytesPerLine 32 gives 30-byte rows, read from
  // 32-byte source rows.
  std::vector<uint8_t> bgr(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 3);
  const auto* pixels = static_cast<const uint8_t*>(image.Pixels);
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* source = pixels + static_cast<ptrdiff_t>(y) * image.BytesPerLine;
    uint8_t* target = bgr.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width) * 3;
    for (int32_t x = 0; x < image.Width; ++x, target += 3) {
      if (image.PixelFormat == PIXTREL_PIXELS_BGR24) {
        target[0] = source[x * 3];
        target[1] = source[x * 3 + 1];
        target[2] = source[x * 3 + 2];
      } else {
        // Every format other than BGR24 is read as one index byte per pixel; SaveWebP passes only
        // BGR24 or INDEXED8.
        const uint8_t index = source[x];
        // Without a palette the index is repeated as grey, so index 200 gives 200,200,200; with
        // one, index 5 takes palette bytes 15, 16 and 17.
        for (int c = 0; c < 3; ++c) target[c] = image.Palette != nullptr ? image.Palette[index * 3 + c] : index;
      }
    }
  }
  return bgr;
}

// An empty option value gives the default and succeeds. Otherwise the whole text must be a base-10
// integer from 0 to 100: "80" gives 80.0, while "80%" or "101" return false.
bool QualityFromOptions(const char* options, float& quality) {
  const std::string text = OptionValue(options, "quality");
  if (text.empty()) {
    quality = kDefaultQuality;
    return true;
  }
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > 100) return false;
  quality = static_cast<float>(value);
  return true;
}

bool WriteWholeFile(const char* fileName, const uint8_t* data, size_t size) {
  std::unique_ptr<FILE, TFileCloser> file(std::fopen(fileName, "wb"));
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file.get()) == size;
  // The stream is released first so the unique_ptr does not close it again; the fclose result
  // counts because buffered data may only be flushed at close.
  return std::fclose(file.release()) == 0 && written;
}

int32_t SaveWebP(const char* fileName, const TImageContainer& image) {
  if (image.PixelFormat != PIXTREL_PIXELS_BGR24 && image.PixelFormat != PIXTREL_PIXELS_INDEXED8)
    return PIXTREL_RESULT_UNSUPPORTED_FORMAT;
  if (image.Width < 1 || image.Height < 1 || image.Pixels == nullptr) return PIXTREL_RESULT_BAD_DATA;
  // Each side may be at most 16383, so a width of 16384 returns kResultTooLargeForWebP.
  if (image.Width > kMaxWebPDimension || image.Height > kMaxWebPDimension) return kResultTooLargeForWebP;
  float quality = kDefaultQuality;
  // A malformed quality is reported as an unsupported format.
  if (!QualityFromOptions(image.Options, quality)) return PIXTREL_RESULT_UNSUPPORTED_FORMAT;
  // Any non-empty "lossless" value selects lossless encoding, which takes no quality.
  const bool lossless = !OptionValue(image.Options, "lossless").empty();
  const std::vector<uint8_t> bgr = BgrRows(image);
  uint8_t* encoded = nullptr;
  // The stride width*3 matches the packed rows made by BgrRows; libwebp returns the encoded byte
  // count, and 0 on failure.
  const size_t size = lossless
                          ? WebPEncodeLosslessBGR(bgr.data(), image.Width, image.Height, image.Width * 3, &encoded)
                          : WebPEncodeBGR(bgr.data(), image.Width, image.Height, image.Width * 3, quality, &encoded);
  if (size == 0) {
    // encoded is freed on the failure path as well as after writing.
    WebPFree(encoded);
    return kResultEncodingFailed;
  }
  const bool written = WriteWholeFile(fileName, encoded, size);
  WebPFree(encoded);
  // A failed open, short write or failed close is reported as CLOSE_FAILED.
  return written ? PIXTREL_RESULT_OK : PIXTREL_RESULT_CLOSE_FAILED;
}

}  // namespace

extern "C" {

PIXTREL_PLUGIN_EXPORT int32_t PixtrelPluginInterfaceVersion(void) { return PIXTREL_PLUGIN_INTERFACE_VERSION; }

// Filter text as "description|mask"; load and save offer the same single mask.
PIXTREL_PLUGIN_EXPORT const char* LibGetLoadFilter(void) { return "WebP image (*.webp)|*.webp"; }

PIXTREL_PLUGIN_EXPORT const char* LibGetSaveFilter(void) { return "WebP image (*.webp)|*.webp"; }

PIXTREL_PLUGIN_EXPORT int32_t LibLoadImage(const char* fileName, char* /*extension*/, TImageContainer* image) {
  if (fileName == nullptr || image == nullptr) return PIXTREL_RESULT_OPEN_FAILED;
  return LoadWebP(fileName, *image, nullptr);
}

PIXTREL_PLUGIN_EXPORT int32_t LibLoadImageInto(const char* fileName, char* /*extension*/, TImageContainer* image,
                                               const TPixelAllocator* allocator) {
  // This entry point requires an allocator; a null argument returns OPEN_FAILED, as does a missing
  // file name.
  if (fileName == nullptr || image == nullptr || allocator == nullptr) return PIXTREL_RESULT_OPEN_FAILED;
  return LoadWebP(fileName, *image, allocator);
}

PIXTREL_PLUGIN_EXPORT int32_t LibSaveImage(const char* fileName, char* /*extension*/, TImageContainer* image) {
  if (fileName == nullptr || image == nullptr) return PIXTREL_RESULT_OPEN_FAILED;
  return SaveWebP(fileName, *image);
}

PIXTREL_PLUGIN_EXPORT int32_t LibFreeImage(TImageContainer* image) {
  if (image != nullptr) FreeContainer(*image);
  return PIXTREL_RESULT_OK;
}

}  // extern "C"
