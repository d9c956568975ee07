#pragma once
// TPNGLoader: reads and writes PNG files and the first image of MNG files with the program's
// own deflate. Reading maps the colour types to the image model (grey up to 8 bits and palette
// images to Indexed8, 16-bit grey to Gray16, colour to Bgr24 with 16-bit samples cut to their
// high byte); an alpha channel is kept as a separate Indexed8 bitmap. Writing offers fixed and
// adaptive scan-line filters and an optional lossy pre-quantisation.
//
// The options of a load or save are arguments of the call, and what a load found besides the
// pixels is its result, so loads on several threads never share state.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "image/Color.h"
#include "image/FileMappedBitmapLoader.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// How a PNG load is done.
struct TPNGLoadOptions {
  // Keep an alpha channel, a palette image's transparency table and a true-colour file's palette
  // in the findings; quick previews go without.
  bool KeepExtras = true;
  // A file that fails part-way leaves the rows read so far in the bitmap (the rest black), for a
  // document window to show as a changed image; otherwise a failed load leaves no image.
  bool KeepPartialImage = false;
};

// What a PNG load found besides the pixels.
struct TPNGLoadFindings {
  // Palette found in a true-colour file (blue, green, red entries).
  std::unique_ptr<TPalette> SuggestedPalette;
  // Alpha channel read from the file (Indexed8, the image's size).
  std::unique_ptr<TLinearBitmap> AlphaBitmap;
  // Transparency of each palette entry of a palette image (255 = opaque).
  std::unique_ptr<std::array<uint8_t, 256>> PaletteAlpha;
  // File gamma (gAMA / 100000); 0 = none.
  double Gamma = 0;
  // -1 = none; palette index, grey sample value, or colour red | green << 8 | blue << 16.
  int32_t TransparentColor = -1;
  // Bit depth x channels of the file.
  uint32_t BitsPerPixel = 0;
};

// How a PNG (or MNG) file is written.
struct TPNGSaveOptions {
  // Filter modes: seven trial saves of which the smallest wins, per row by repeated bytes, per
  // row by the sum of magnitudes, or 0..4 for one fixed filter.
  static constexpr int32_t kFilterTryAll = -3;
  static constexpr int32_t kFilterCountRuns = -2;
  static constexpr int32_t kFilterMinimumSum = -1;
  static constexpr int32_t kMaxLossyTolerance = 30;

  int32_t FilterMode = kFilterMinimumSum;
  // 0 = lossless, 1..30 = lossy pre-quantisation with this tolerance.
  int32_t LossyTolerance = 0;
  // Written as tRNS; -1 = none (see TPNGLoadFindings::TransparentColor).
  int32_t TransparentColor = -1;
  // Written as gAMA; 0 = none.
  double Gamma = 0;
  // Written as the alpha channel (Indexed8, the image's size); null = none.
  std::shared_ptr<const TLinearBitmap> AlphaBitmap = nullptr;
  // Written as the PLTE of a true-colour image; null = none.
  std::shared_ptr<const TPalette> SuggestedPalette = nullptr;
};

// Reads a PNG (or the first image of an MNG) from the stream's position into bitmap. Failures
// raise as TPNGLoader::LoadFromStream says, leaving bitmap empty, or, with KeepPartialImage,
// holding the rows of a plain PNG read before the error.
TPNGLoadFindings LoadPNG(TSeekableStream& stream, const TPNGLoadOptions& options, TLinearBitmap& bitmap);

class TPNGLoader : public TFileMappedBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ext == "PNG" || ext == "MNG"; }
  bool CanSave(const std::string& ext) const override { return CanLoad(ext); }
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override { return GetLoadFilter(); }

  // LoadPNG with the call's TPNGLoadOptions; the findings are a TPNGLoadFindings. Failures raise
  // Exception with "Invalid PNG header", "CRC error", "Unsupported PNG data", "Invalid PNG data",
  // "Adler32 error", "Error in compressed data"; a truncated file raises EInOutError "Read less
  // than expected".
  TLoadFindings LoadFromStream(TSeekableStream& stream, const std::string& ext, TLinearBitmap& bitmap,
                               const TLoadOptions& options) override;
  // Writes PNG, or MNG when ext is "MNG" (a single image, colour differencing for Bgr24), with
  // the call's TPNGSaveOptions. Indexed8, Gray16 and Bgr24 as they are; Bgrx32 through Bgr24
  // (without its fourth byte). The stream must be seekable: the image data's length is patched
  // in at the end.
  void SaveToStream(TSeekableStream& stream, const std::string& ext, const TLinearBitmap& bitmap,
                    const TSaveOptions& options) override;
};

// The process-wide PNG loader registered in the loader registry.
TPNGLoader& PNGLoader();

// Exception "Invalid alpha channel format or dimensions": an alpha channel that is not Indexed8 of
// its image's size.
[[noreturn]] void RaiseInvalidAlphaChannel();

// Merges an alpha channel into an image over a background colour: the image becomes Bgr24 and
// every pixel with alpha a below 255 gets (background * (255 - a) + a * pixel) / 255 per
// channel, rounded down. alpha must be Indexed8 of the image's size.
void CompositeAlpha(TLinearBitmap& image, const TLinearBitmap& alpha, TColor background);

}  // namespace pixtrel
