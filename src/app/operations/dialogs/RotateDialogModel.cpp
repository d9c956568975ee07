/*
 * Keeps the Rotate dialog's state without widgets. The constructor picks the starting angle from a
 * selection's diagonal, from a remembered preset, or from the remembered free angle. Choose and
 * EditAngle then change the angle, its text and whether OK is allowed, and Accept stores the
 * signed angle in a file-level variable that the next dialog starts from. ShowAngle is the one
 * step that sets the degrees and their text together and marks them valid.
 */
#include "app/operations/dialogs/RotateDialogModel.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// The Rotate command's "angle" parameter: its default seeds the remembered angle, and its minimum
// and maximum bound what EditAngle accepts.
const TParameterSpec& kAngle = CommandParameter(TCommandId::Rotate, "angle");
constexpr double kPresetTolerance = 1e-5;

// Lives until the program ends and is signed, negative meaning Right; only Accept and
// ForgetForTesting change it.
double rememberedDegrees = kAngle.defaultValue;

// Three significant digits, fixed or with an exponent as "1.23E5".
std::string ThreeSignificantDigits(double value) {
  char buffer[64];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3);
  std::string text(buffer, result.ptr);
  const size_t exponent = text.find('e');
  if (exponent == std::string::npos) return text;
  // For 123456 to_chars gives "1.23e+05": the exponent "+05" loses its sign and leading zeros,
  // giving "1.23E5"; for 1e-07 the minus is kept, giving "1E-7".
  std::string digits = text.substr(exponent + 1);
  const bool negative = digits.front() == '-';
  digits.erase(0, digits.find_first_not_of("+-0"));
  return text.substr(0, exponent) + "E" + (negative ? "-" : "") + digits;
}

}  // namespace

TRotateDialogModel::TRotateDialogModel(TColor background, const TSelectionRect& selection) : background_(background) {
  // The remembered sign picks the direction even when a selection then sets the angle; zero counts
  // as Left.
  direction_ = rememberedDegrees >= 0 ? Left : Right;
  const double magnitude = std::abs(rememberedDegrees);
  const int32_t width = selection.right - selection.left, height = selection.bottom - selection.top;
  if (selection.Exists() && (width > 0 || height > 0)) {
    // The slant is folded into 0 ... 45: a 100 x 50 selection gives 26.57 degrees, and so does a
    // 50 x 100 one (63.43 folded); a zero-width selection gives 90, folded to 0.
    double degrees = std::atan2(height, width) * 180 / std::numbers::pi;
    if (degrees > 45) degrees = 90 - degrees;
    choice_ = Free;
    ShowAngle(degrees, FormatDecimals(degrees, 2));
    return;
  }
  // Preset k stands for (k + 1) x 90 degrees, so a remembered -180 reopens as Right with Half,
  // while -180.5 stays a free angle.
  for (const TChoice preset : {Quarter, Half, ThreeQuarters})
    if (std::abs(magnitude - (preset + 1) * 90.0) < kPresetTolerance) {
      Choose(preset);
      return;
    }
  choice_ = Free;
  ShowAngle(magnitude, ThreeSignificantDigits(magnitude));
}

void TRotateDialogModel::Choose(TChoice choice) {
  choice_ = choice;
  // Free keeps the current degrees and text; only the presets rewrite them.
  if (choice == Free) return;
  const double degrees = (choice + 1) * 90.0;
  ShowAngle(degrees, IntToStr(static_cast<int64_t>(degrees)));
}

void TRotateDialogModel::EditAngle(std::string_view text) {
  choice_ = Free;
  angleText_ = std::string(text);
  // Unparsable or out-of-range text disables OK but leaves degrees_ at the last valid value.
  double value = 0;
  valid_ = TryStrToFloat(text, value) && value >= kAngle.minimum && value <= kAngle.maximum;
  if (valid_) degrees_ = value;
}

void TRotateDialogModel::ShowAngle(double degrees, std::string text) {
  degrees_ = degrees;
  angleText_ = std::move(text);
  valid_ = true;
}

// A Right rotation of 30 is stored as -30, so the next dialog opens with Right and 30.
void TRotateDialogModel::Accept() { rememberedDegrees = SignedDegrees(); }

double TRotateDialogModel::RememberedDegrees() { return rememberedDegrees; }

void TRotateDialogModel::ForgetForTesting() { rememberedDegrees = kAngle.defaultValue; }

}  // namespace pixtrel
