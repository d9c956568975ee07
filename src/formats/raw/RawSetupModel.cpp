/*
 * Holds the setup dialog's state without widgets: each edit's typed text, whether that text
 * evaluates to a value in the edit's range, and the setup built from the valid values only.
 * Expressions are evaluated over the names s, w and h, which the constructor binds through
 * temporary bindings that live as long as the model. ShowSize brings the texts, the validity flags
 * and the w and h bindings back in line with the setup whenever the size changes other than by
 * typing.
 */
#include "formats/raw/RawSetupModel.h"

#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"

namespace pixtrel {

TRawSetupModel::TRawSetupModel(int64_t fileSize, const TRawSetup& proposal, TSymbolTable& table)
    : fileSize_(fileSize), setup_(proposal), table_(table) {
  // ShowSize writes through widthName_ and heightName_, so these bindings have to exist before it
  // is called.
  sizeName_ = std::make_unique<TTemporaryBinding>(table, "s", static_cast<long double>(fileSize));
  widthName_ = std::make_unique<TTemporaryBinding>(table, "w", setup_.Width);
  heightName_ = std::make_unique<TTemporaryBinding>(table, "h", setup_.Height);
  ShowSize();
  texts_[kHeader] = IntToStr(setup_.HeaderSize);
}

TRawSetupModel::~TRawSetupModel() = default;

std::string TRawSetupModel::FileSizeCaption() const {
  // The kilobytes are rounded to the nearest whole one: 1535 bytes gives 2047 / 1024 = 1, while
  // 1536 gives 2048 / 1024 = 2.
  return "File size: s=" + IntToStr(fileSize_) + " bytes (" + IntToStr((fileSize_ + 512) / 1024) + " kb)";
}

bool TRawSetupModel::Evaluate(TEdit edit, std::string_view text, int32_t lowest, int32_t highest, int32_t& value) {
  texts_[edit] = std::string(text);
  // Starts as NaN, so a text that fails to evaluate yields no number.
  double result = std::nan("");
  try {
    result = static_cast<double>(EvaluateExpression(text, &table_));
  } catch (const Exception&) {
    // Not an expression (yet): the edit stays invalid until the text is one.
  }
  const double rounded = RoundHalfEven(result);
  // The text is stored whether or not it is valid. The range is inclusive, so a width of "32768"
  // is valid and "32769" is not.
  valid_[edit] = std::isfinite(rounded) && rounded >= lowest && rounded <= highest;
  if (valid_[edit]) value = static_cast<int32_t>(rounded);
  return valid_[edit];
}

void TRawSetupModel::EditWidth(std::string_view text) {
  // Only a valid width updates "w", so a height typed as "s/3/w" keeps using the last valid width.
  if (Evaluate(kWidth, text, 1, kLargestSide, setup_.Width)) widthName_->Value().Value = setup_.Width;
}

void TRawSetupModel::EditHeight(std::string_view text) {
  if (Evaluate(kHeight, text, 1, kLargestSide, setup_.Height)) heightName_->Value().Value = setup_.Height;
}

void TRawSetupModel::EditHeaderSize(std::string_view text) {
  // The header size has no name of its own in the expression table; its range is 0 to 2000000000.
  Evaluate(kHeader, text, 0, kLargestHeader, setup_.HeaderSize);
}

void TRawSetupModel::Swap() {
  std::swap(setup_.Width, setup_.Height);
  // Any invalid text typed in the width or height edit is replaced here by the setup's stored
  // value.
  ShowSize();
}

void TRawSetupModel::ShowSize() {
  texts_[kWidth] = IntToStr(setup_.Width);
  texts_[kHeight] = IntToStr(setup_.Height);
  // Validity is taken from the values rather than from the texts, since ShowSize has just
  // rewritten the texts.
  valid_[kWidth] = setup_.Width >= 1 && setup_.Width <= kLargestSide;
  valid_[kHeight] = setup_.Height >= 1 && setup_.Height <= kLargestSide;
  widthName_->Value().Value = setup_.Width;
  heightName_->Value().Value = setup_.Height;
}

void TRawSetupModel::SetPixelFormatIndex(int index) {
  // Any index other than 1 selects 8-bit.
  setup_.Format = index == 1 ? TPixelFormat::Bgr24 : TPixelFormat::Indexed8;
}

int TRawSetupModel::PixelFormatIndex() const { return setup_.Format == TPixelFormat::Bgr24 ? 1 : 0; }

}  // namespace pixtrel
