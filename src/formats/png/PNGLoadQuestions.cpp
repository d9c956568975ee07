/*
 * Finishes a PNG load. TakeAlphaChannel moves the alpha out of the findings, building it from the
 * palette's transparency table when the file had no alpha channel. FinishPNGLoad then asks,
 * through the shell's TPNGLoadQuestions, about gamma correction and about merging or opening that
 * alpha channel.
 */
#include "formats/png/PNGLoadQuestions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pixtrel {

const char* const kPNGMergeAlphaQuestion = "Merge the alpha channel with the photo?";

std::string PNGGammaQuestion(double fileGamma) {
  char number[32];
  // Uses two decimals in fixed notation, so a file gamma of 0.45455 shows as g=0.45. to_chars
  // writes no terminator, so the string is taken up to result.ptr.
  const auto result = std::to_chars(number, number + sizeof number, fileGamma, std::chars_format::fixed, 2);
  return "The file contains gamma information: g=" + std::string(number, result.ptr) + "\nDo monitor gamma correction?";
}

namespace {

bool IsUniform(const TLinearBitmap& alpha) {
  // Reads the first pixel without a check; FinishPNGLoad calls this only after HasImage().
  const uint8_t first = alpha.Row(0)[0];
  for (int32_t y = 0; y < alpha.Height(); ++y) {
    const uint8_t* row = alpha.Row(y);
    for (int32_t x = 0; x < alpha.Width(); ++x)
      if (row[x] != first) return false;
  }
  return true;
}

// Each pixel's alpha from its palette entry's.
std::unique_ptr<TLinearBitmap> AlphaOfEntries(const TLinearBitmap& image, const std::array<uint8_t, 256>& entryAlpha) {
  auto alpha = std::make_unique<TLinearBitmap>(image.Width(), image.Height(), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* index = image.Row(y);
    uint8_t* out = alpha->Row(y);
    for (int32_t x = 0; x < image.Width(); ++x) out[x] = entryAlpha[index[x]];
  }
  return alpha;
}

}  // namespace

std::unique_ptr<TLinearBitmap> TakeAlphaChannel(TPNGLoadFindings& found, const TLinearBitmap& image) {
  std::unique_ptr<TLinearBitmap> alpha = std::move(found.AlphaBitmap);
  const std::unique_ptr<std::array<uint8_t, 256>> entryAlpha = std::move(found.PaletteAlpha);
  if (!alpha && entryAlpha && image.PixelFormat() == TPixelFormat::Indexed8) alpha = AlphaOfEntries(image, *entryAlpha);
  // An alpha channel is a grey image, whichever way it came (the reader leaves the palette unset).
  if (alpha && alpha->PixelFormat() == TPixelFormat::Indexed8)
    std::copy(kGrayPalette.begin(), kGrayPalette.end(), alpha->Palette());
  return alpha;
}

void FinishPNGLoad(TPNGLoadFindings& found, TLinearBitmap& image, const std::string& fileName, double displayGamma,
                   TPNGLoadQuestions* questions) {
  // Taken before the questions check, so the findings lose their alpha even in batch use.
  std::unique_ptr<TLinearBitmap> alpha = TakeAlphaChannel(found, image);
  if (!questions) return;
  const double gamma = found.Gamma;
  // With a display gamma of 2.2, a file gamma of 0.45455 is within 0.0001 of 1 / 2.2 and nothing
  // is asked. A file gamma of 1 asks and corrects with exponent 2.2.
  if (gamma != 0 && displayGamma != 0 && std::fabs(gamma - 1 / displayGamma) > 0.0001 &&
      questions->Confirm(PNGGammaQuestion(gamma)))
    questions->CorrectGamma(image, displayGamma * gamma);
  if (!alpha || !alpha->HasImage() || IsUniform(*alpha)) return;
  if (questions->Confirm(kPNGMergeAlphaQuestion)) {
    // Cancelling the background choice merges nothing and drops the alpha.
    if (const auto background = questions->ChooseBackground()) CompositeAlpha(image, *alpha, *background);
  } else {
    questions->OpenAsDocument(std::move(*alpha), fileName + " Alpha channel");
  }
}

}  // namespace pixtrel
