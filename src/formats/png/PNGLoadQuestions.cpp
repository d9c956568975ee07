#include "formats/png/PNGLoadQuestions.h"

#include <charconv>
#include <cmath>

namespace pixtrel {

const char* const kPNGMergeAlphaQuestion = "Слияние альфа-канал с фото?";

std::string PNGGammaQuestion(double file_gamma) {
  char number[32];
  const auto result = std::to_chars(number, number + sizeof number, file_gamma, std::chars_format::fixed, 2);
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

void FinishPNGLoad(TPNGLoadFindings& found, TLinearBitmap& image, const std::string& file_name, double display_gamma,
                   TPNGLoadQuestions* questions) {
  std::unique_ptr<TLinearBitmap> alpha = std::move(found.AlphaBitmap);
  if (!questions) return;
  const double gamma = found.Gamma;
  if (gamma != 0 && display_gamma != 0 && std::fabs(gamma - 1 / display_gamma) > 0.0001 &&
      questions->Confirm(PNGGammaQuestion(gamma)))
    questions->CorrectGamma(image, display_gamma * gamma);
  if (!alpha || !alpha->HasImage() || IsUniform(*alpha)) return;
  if (questions->Confirm(kPNGMergeAlphaQuestion)) {
    if (const auto background = questions->ChooseBackground()) CompositeAlpha(image, *alpha, *background);
  } else {
    questions->OpenAsDocument(std::move(*alpha), file_name + " Alpha channel");
  }
}

}  // namespace pixtrel
