/*
 * Turns progress reports into status-bar text and skips a value equal to the last one shown;
 * negative values are step numbers, the others are percentages.
 */
#include "app/operations/preview/ProgressDisplay.h"

#include "app/translation/ResourceStrings.h"

namespace pixtrel {

std::optional<std::string> TProgressDisplay::Show(int32_t value) {
  if (last_ == value) return std::nullopt;
  last_ = value;
  clearWhenIdle_ = value >= 100;
  // Widening to int64_t keeps the negation of the smallest int32_t from overflowing.
  if (value < 0) return LoadResString(TResId::SProgressStep) + " " + std::to_string(-static_cast<int64_t>(value));
  return std::to_string(value) + LoadResString(TResId::SPercentDone);
}

void TProgressDisplay::Forget() {
  last_.reset();
  clearWhenIdle_ = false;
}

}  // namespace pixtrel
