#include "formats/jpeg/JPEGDecompressor.h"

#include <vector>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"

namespace pixtrel {
namespace {

// libjpeg's own working memory (progressive coefficient buffers, row buffers). The output image
// is bounded by the image model; this keeps a small file that declares a huge progressive image
// from asking for many gigabytes before a single scan has been checked. Lower load limits lower
// it too: 16 bytes a pixel hold the coefficients of four full-resolution components.
constexpr long kMaxDecoderMemory = 2047L * 1024 * 1024;
constexpr long kDecoderBytesPerPixel = 16;

long DecoderMemoryLimit() {
  const int64_t pixels = CurrentLoadLimits().MaxPixels;
  return pixels >= kMaxDecoderMemory / kDecoderBytesPerPixel ? kMaxDecoderMemory
                                                             : static_cast<long>(pixels) * kDecoderBytesPerPixel;
}

// Channel = stored value x black / 255, rounded (stored CMYK values are inverted).
void ConvertInvertedCMYKRow(const uint8_t* cmyk, uint8_t* bgr, int32_t width) {
  const auto scale = [](int value, int black) { return uint8_t((2 * value * black + 255) / 510); };
  for (int32_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    bgr[0] = scale(cmyk[2], cmyk[3]);
    bgr[1] = scale(cmyk[1], cmyk[3]);
    bgr[2] = scale(cmyk[0], cmyk[3]);
  }
}

}  // namespace

TJPEGDecompressor::TJPEGDecompressor(const uint8_t* data, size_t size) {
  info_.err = JPEGInstallErrorManager(errors_);
  JPEGGuarded(errors_, [&] {
    jpeg_create_decompress(&info_);
    created_ = true;
  });
  try {
    info_.mem->max_memory_to_use = DecoderMemoryLimit();
    JPEGInstallScanLimit(errors_, info_);
    JPEGGuarded(errors_, [&] {
      JPEGMemorySource(info_, source_, data, size);
      jpeg_read_header(&info_, TRUE);
      source_.end_marker_optional = !jpeg_has_multiple_scans(&info_);
    });
    SetScale(1, false);
  } catch (...) {
    jpeg_destroy_decompress(&info_);  // the destructor does not run for a failed constructor
    throw;
  }
}

TJPEGDecompressor::~TJPEGDecompressor() {
  if (created_) jpeg_destroy_decompress(&info_);
}

int32_t TJPEGDecompressor::FullWidth() const { return static_cast<int32_t>(info_.image_width); }
int32_t TJPEGDecompressor::FullHeight() const { return static_cast<int32_t>(info_.image_height); }
bool TJPEGDecompressor::IsGrayscale() const { return info_.jpeg_color_space == JCS_GRAYSCALE; }
bool TJPEGDecompressor::IsCMYK() const {
  return info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
}

void TJPEGDecompressor::SetScale(int denominator, bool fastPreview) {
  info_.scale_num = 1;
  info_.scale_denom = static_cast<unsigned>(denominator);
  info_.dct_method = fastPreview ? JDCT_IFAST : JDCT_ISLOW;
  info_.do_fancy_upsampling = fastPreview ? FALSE : TRUE;
  info_.out_color_space = IsGrayscale() ? JCS_GRAYSCALE : (IsCMYK() ? JCS_CMYK : JCS_EXT_BGR);
  JPEGGuarded(errors_, [&] { jpeg_calc_output_dimensions(&info_); });
}

int32_t TJPEGDecompressor::OutputWidth() const { return static_cast<int32_t>(info_.output_width); }
int32_t TJPEGDecompressor::OutputHeight() const { return static_cast<int32_t>(info_.output_height); }
int32_t TJPEGDecompressor::OutputPixelSize() const { return IsGrayscale() ? 1 : 3; }

void TJPEGDecompressor::Decode(uint8_t* first_row, ptrdiff_t stride) {
  // The image model's limit is checked before libjpeg allocates anything for the output.
  const int64_t bytes = int64_t{OutputWidth()} * OutputHeight() * OutputPixelSize();
  if (bytes > kMaxBitmapBytes) RaiseOutOfMemory();
  std::vector<uint8_t> cmykRow(IsCMYK() ? size_t(OutputWidth()) * 4 : 0);
  JPEGGuarded(errors_, [&] {
    jpeg_start_decompress(&info_);
    while (info_.output_scanline < info_.output_height) {
      uint8_t* target = first_row + static_cast<ptrdiff_t>(info_.output_scanline) * stride;
      JSAMPROW row = cmykRow.empty() ? target : cmykRow.data();
      jpeg_read_scanlines(&info_, &row, 1);
      if (!cmykRow.empty()) ConvertInvertedCMYKRow(cmykRow.data(), target, OutputWidth());
    }
    jpeg_finish_decompress(&info_);
  });
}

int JPEGChooseScaleDenominator(int32_t width, int32_t height, int32_t maxWidth, int32_t maxHeight) {
  // The size at each scale is the one libjpeg delivers: the full size divided, rounded up.
  int denominator = 1;
  while (denominator < 8) {
    const int64_t currentWidth = (int64_t{width} + denominator - 1) / denominator;
    const int64_t currentHeight = (int64_t{height} + denominator - 1) / denominator;
    if (currentWidth / 2 < maxWidth || currentHeight / 2 < maxHeight) break;
    denominator *= 2;
  }
  return denominator;
}

}  // namespace pixtrel
