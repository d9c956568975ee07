#include "formats/png/PNGLoadQuestions.h"

#include <charconv>
#include <cmath>

namespace pixtrel {

const char* const kPNGMergeAlphaQuestion = "Merge the alpha channel with the photo?";

std::string PNGGammaQuestion(double fileGamma) {
  char number[32];
  const auto result = std::to_chars(number, number + sizeof number, fileGamma, std::chars_format::fixed, 2);
  return "The file contains gamma information: g=" + std::string(number, result.ptr) + "\nDo monitor gamma correction?";
}

namespace {

bool IsUniform(const TLinearBitmap& alpha) {
  const uint8_t first = alpha.Row(0)[0];
  for (int32_t y = 0; y < alpha.Height(); ++y) {
    const uint8_t* row = alpha.Row(y);
    for (int32_t x = 0; x < alpha.Width(); ++x)
      if (row[x] != first) return false;
  }
  return true;
}

}  // namespace

void FinishPNGLoad(TPNGLoadFindings& found, TLinearBitmap& image, const std::string& fileName, double displayGamma,
                   TPNGLoadQuestions* questions) {
  std::unique_ptr<TLinearBitmap> alpha = std::move(found.AlphaBitmap);
  if (!questions) return;
  const double gamma = found.Gamma;
  if (gamma != 0 && displayGamma != 0 && std::fabs(gamma - 1 / displayGamma) > 0.0001 &&
      questions->Confirm(PNGGammaQuestion(gamma)))
    questions->CorrectGamma(image, displayGamma * gamma);
  if (!alpha || !alpha->HasImage() || IsUniform(*alpha)) return;
  if (questions->Confirm(kPNGMergeAlphaQuestion)) {
    if (const auto background = questions->ChooseBackground()) CompositeAlpha(image, *alpha, *background);
  } else {
    questions->OpenAsDocument(std::move(*alpha), fileName + " Alpha channel");
  }
}

}  // namespace pixtrel
