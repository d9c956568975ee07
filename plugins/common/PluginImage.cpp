/*
 * Shared helpers of the format plug-ins: checking a declared image size against the file before
 * any allocation, giving containers buffers either from calloc or from the host's allocator, and
 * reading the options text. A reader first checks DeclaredImageFits against FileSizeOf, then fills
 * a container from AllocateContainer or AllocateHostContainer. MoveIntoHostContainer copies a
 * calloc'd container into host memory and frees it. FreeContainer is only for calloc'd containers.
 */
#include "common/PluginImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace pixtrel::plugin {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == ';' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Palettes are blue, green, red triples, so entry i must hold i in all three bytes.
bool IsGrayRamp(const uint8_t* palette) {
  if (palette == nullptr) return true;
  for (int i = 0; i < 256; ++i)
    if (palette[i * 3] != i || palette[i * 3 + 1] != i || palette[i * 3 + 2] != i) return false;
  return true;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Both sides are at most INT32_MAX, so their product fits in int64_t.
bool DeclaredImageFits(int64_t width, int64_t height, int64_t pixelBytes, int64_t fileBytes) {
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX || fileBytes < 1) return false;
  const int64_t pixels = width * height;
  // Integer division: 1000 x 1000 pixels from a 100-byte file gives 10000, under the 16384 limit.
  if (pixels / fileBytes > kMaxPixelsPerInputByte) return false;
  // Compared by division so the byte count never overflows; 1000000 pixels of 3 bytes against
  // 715827882 fits.
  return pixels <= kMaxImageBytes / pixelBytes;
}

int64_t FileSizeOf(const char* path) {
  struct stat info {};
  // Directories and other non-regular entries count as missing.
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

bool AllocateContainer(TImageContainer& container, int32_t width, int32_t height, int32_t bytesPerLine,
                       int32_t pixelFormat, bool withPalette) {
  void* pixels = std::calloc(static_cast<size_t>(height), static_cast<size_t>(bytesPerLine));
  if (pixels == nullptr) return false;
  uint8_t* palette = nullptr;
  if (withPalette) {
    palette = static_cast<uint8_t*>(std::calloc(256, 3));
    // The pixel buffer is freed so the container is left untouched, as on the first failure.
    if (palette == nullptr) {
      std::free(pixels);
      return false;
    }
  }
  container.Width = width;
  container.Height = height;
  container.BytesPerLine = bytesPerLine;
  container.PixelFormat = pixelFormat;
  container.Pixels = pixels;
  container.Palette = palette;
  return true;
}

bool AllocateHostContainer(TImageContainer& container, int32_t width, int32_t height, int32_t pixelFormat,
                           const TPixelAllocator& allocator) {
  TImageContainer requested{};
  requested.Width = width;
  requested.Height = height;
  requested.PixelFormat = pixelFormat;
  requested.Options = container.Options;
  // On refusal the container is left as it was.
  if (allocator.Allocate == nullptr || allocator.Allocate(allocator.Host, &requested) == 0) return false;
  container = requested;
  return true;
}

bool MoveIntoHostContainer(TImageContainer& own, const TPixelAllocator& allocator) {
  TImageContainer host{};
  host.Options = own.Options;
  const bool accepted = AllocateHostContainer(host, own.Width, own.Height, own.PixelFormat, allocator);
  if (accepted) {
    // Only the shorter of the two row strides is copied, so neither buffer is overrun.
    const size_t rowBytes = static_cast<size_t>(std::min(own.BytesPerLine, host.BytesPerLine));
    for (int32_t y = 0; y < own.Height; ++y)
      std::memcpy(static_cast<uint8_t*>(host.Pixels) + static_cast<std::ptrdiff_t>(y) * host.BytesPerLine,
                  static_cast<const uint8_t*>(own.Pixels) + static_cast<std::ptrdiff_t>(y) * own.BytesPerLine, rowBytes);
    if (own.Palette != nullptr && host.Palette != nullptr) std::memcpy(host.Palette, own.Palette, 768);
  }
  // Freed whether or not the host accepted, so the caller never frees own again.
  FreeContainer(own);
  if (accepted) own = host;
  return accepted;
}

void FreeContainer(TImageContainer& container) {
  std::free(container.Pixels);
  std::free(container.Palette);
  // Nulled so a second FreeContainer frees nothing twice.
  container.Pixels = nullptr;
  container.Palette = nullptr;
}

std::string OptionValue(const char* options, std::string_view key) {
  if (options == nullptr) return {};
  // At most 4096 characters are read, even without a terminator.
  std::string_view text(options, strnlen(options, 4096));
  while (!text.empty()) {
    size_t start = 0;
    while (start < text.size() && IsSeparator(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string_view word = text.substr(start, end - start);
    const size_t equals = word.find('=');
    // Without "=" the whole word is the name.
    const std::string_view name = word.substr(0, equals);
    if (!word.empty() && SameIgnoringCase(name, key))
      return equals == std::string_view::npos ? std::string("1") : std::string(word.substr(equals + 1));
    // When the rest is only separators, end reaches the text's size and the loop ends.
    text.remove_prefix(end);
  }
  return {};
}

}  // namespace pixtrel::plugin
