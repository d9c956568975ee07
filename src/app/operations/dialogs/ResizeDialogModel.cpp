/*
 * Implements the Resize and Repeat models. Each edit is evaluated as an expression against the
 * global symbol table, where the constructor binds w, h and r for the model's lifetime. A valid
 * result goes to SetSize, which rewrites the paired pixel or percentage text and, when the aspect
 * is kept, the other side as well. The method, and whether a percentage was edited last, carry
 * over between dialogs in file-scope variables that only Accept writes.
 */
#include "app/operations/dialogs/ResizeDialogModel.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"

namespace pixtrel {

namespace {

// The largest side and count the command accepts.
const int32_t kLargestSide = RoundToInt(CommandParameter(TCommandId::Resize, "width").maximum);
// Its minimum and maximum bound both repeat counts.
const TParameterSpec& kRepeatCount = CommandParameter(TCommandId::Repeat, "repeat-horizontally");
constexpr double kLargestPercent = 1e9;

// Method and field kind of the last OK, for the life of the program.
int32_t rememberedMethod = static_cast<int32_t>(kDefaultResizeMethod);
bool rememberedPercent = false;

// The value of an expression, or NaN when it is not one.
double Evaluate(std::string_view text) {
  // Any evaluator Exception, including a syntax error, becomes NaN, which Edit's isfinite test
  // rejects.
  try {
    return static_cast<double>(EvaluateExpression(text, &GlobalSymbolTable()));
  } catch (const Exception&) {
    return std::nan("");
  }
}

}  // namespace

// A colour palette image offers only Pixel resize, so its method index starts at 0 rather than the
// remembered one.
TResizeDialogModel::TResizeDialogModel(int32_t width, int32_t height, bool colorPalette, double gamma)
    : width_(width),
      height_(height),
      colorPalette_(colorPalette),
      gamma_(gamma),
      size_{width, height},
      methodIndex_(colorPalette ? 0 : rememberedMethod) {
  TSymbolTable& table = GlobalSymbolTable();
  bindings_.push_back(std::make_unique<TTemporaryBinding>(table, "w", width));
  bindings_.push_back(std::make_unique<TTemporaryBinding>(table, "h", height));
  // std::max(height, 1) keeps r finite for a zero height.
  bindings_.push_back(
      std::make_unique<TTemporaryBinding>(table, "r", static_cast<long double>(width) / std::max(height, 1)));
  texts_[Width] = IntToStr(width);
  texts_[Height] = IntToStr(height);
  texts_[WidthPercent] = texts_[HeightPercent] = "100";
}

TResizeDialogModel::~TResizeDialogModel() = default;

void TResizeDialogModel::Edit(TField field, std::string_view text) {
  texts_[field] = std::string(text);
  const double value = Evaluate(text);
  const bool percent = field == WidthPercent || field == HeightPercent;
  // Percent fields are 2 and 3, so subtracting 2 gives their side. For example, "50" in
  // WidthPercent of a 640-wide image gives 320 pixels.
  const TField side = percent ? static_cast<TField>(field - 2) : field;
  const int32_t imageSide = side == Width ? width_ : height_;
  double pixels = percent ? imageSide * value / 100 : value;
  // The pixel count is checked after half-even rounding: 0.4 rounds to 0 and is rejected. An
  // invalid entry only marks its own field; the sizes and the other texts keep their last valid
  // values.
  const bool valid = std::isfinite(value) && (percent ? value > 0 && value <= kLargestPercent : true) &&
                     std::isfinite(pixels) && RoundHalfEven(pixels) >= 1 && RoundHalfEven(pixels) <= kLargestSide;
  valid_[field] = valid;
  if (!valid) return;
  // Set only for valid edits, so a rejected percentage does not change what is remembered.
  percentEditedLast_ = percent;
  SetSize(side, static_cast<int32_t>(RoundHalfEven(pixels)), percent);
}

void TResizeDialogModel::SetSize(TField side, int32_t pixels, bool fromPercent) {
  size_[side] = pixels;
  // The field being typed into keeps the user's text; only its counterpart is rewritten.
  if (fromPercent) {
    texts_[side] = IntToStr(pixels);
    valid_[side] = true;
  } else {
    ShowPercent(side);
  }
  if (!keepAspect_) return;
  // The ratio comes from the original size. For 640 x 480 it is 1.333, so a width of 320 gives a
  // height of round(240) = 240. The follower is clamped to 1 ... kLargestSide, so the other side
  // is always valid.
  const double ratio = static_cast<double>(width_) / height_;
  const TField other = side == Width ? Height : Width;
  const double follower = side == Width ? RoundHalfEven(pixels / ratio) : RoundHalfEven(pixels * ratio);
  const int32_t otherPixels = static_cast<int32_t>(std::clamp(follower, 1.0, static_cast<double>(kLargestSide)));
  size_[other] = otherPixels;
  texts_[other] = IntToStr(otherPixels);
  valid_[other] = true;
  ShowPercent(other);
}

void TResizeDialogModel::ShowPercent(TField side) {
  const int32_t imageSide = side == Width ? width_ : height_;
  // Relies on each percent field being its side plus 2.
  const TField percent = static_cast<TField>(side + 2);
  // Two decimals: 320 of 640 shows "50.00".
  texts_[percent] = FormatDecimals(100.0 * size_[side] / imageSide, 2);
  valid_[percent] = true;
}

bool TResizeDialogModel::OkEnabled() const { return valid_[0] && valid_[1] && valid_[2] && valid_[3]; }

std::string TResizeDialogModel::AspectCaption() const {
  return "Maintain aspect &ratio r=" + FormatDecimals(static_cast<double>(width_) / height_, 5);
}

std::string TResizeDialogModel::GammaCaption() const {
  if (colorPalette_) return "";
  char buffer[400];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, gamma_, std::chars_format::fixed, 2);  // "0.00"
  // If to_chars fails, the number part is empty and only "Gamma: " remains.
  return "Gamma: " + std::string(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

std::vector<std::string> TResizeDialogModel::MethodCaptions() const {
  // Only the Pixel caption, matching Method, which ignores methodIndex_ for a colour palette.
  if (colorPalette_) return {std::string(ResizeMethodCaptions()[static_cast<size_t>(TResizeMethod::Pixel)])};
  return {ResizeMethodCaptions().begin(), ResizeMethodCaptions().end()};
}

TResizeMethod TResizeDialogModel::Method() const {
  return colorPalette_ ? TResizeMethod::Pixel : static_cast<TResizeMethod>(methodIndex_);
}

bool TResizeDialogModel::StartWithPercentage() { return rememberedPercent; }

void TResizeDialogModel::Accept() {
  // A colour palette dialog leaves the remembered method as it was.
  if (!colorPalette_) rememberedMethod = methodIndex_;
  rememberedPercent = percentEditedLast_;
}

int32_t TRepeatDialogModel::Count(std::string_view text) {
  int64_t value = 0;
  // The value is parsed as int64, so large numbers are compared rather than wrapped.
  return TryStrToInt(text, value) && value >= kRepeatCount.minimum && value <= kRepeatCount.maximum
             ? static_cast<int32_t>(value)
             : 0;
}

std::string TRepeatDialogModel::SizeCaption() const {
  if (countX_ == 0 || countY_ == 0) return "Resulting image size:";
  // The products are computed in int64, so 40000 x 1000 cannot overflow.
  return FormatText("Resulting image size: %d x %d",
                    {IntToStr(int64_t{width_} * countX_), IntToStr(int64_t{height_} * countY_)});
}

}  // namespace pixtrel
