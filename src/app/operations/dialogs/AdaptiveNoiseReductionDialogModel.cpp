/*
 * Keeps the noise-reduction dialog's two options behind lock_, because the preview worker reads
 * them while the main thread sets them. The option string round-trips them as two digits. Preview
 * fills fresh default values through StoreInto and filters a copy of the original.
 */
#include "app/operations/dialogs/AdaptiveNoiseReductionDialogModel.h"

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/AdaptiveHandlers.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"

namespace pixtrel {

int32_t TAdaptiveNoiseReductionDialogModel::Method() const {
  std::lock_guard<std::mutex> guard(lock_);
  return method_;
}

void TAdaptiveNoiseReductionDialogModel::SetMethod(int32_t method) {
  std::lock_guard<std::mutex> guard(lock_);
  // Any value but the pyramid constant falls back to Gauss, so method_ is always one of the two.
  method_ = method == kAdaptivePyramid ? kAdaptivePyramid : kAdaptiveGauss;
}

bool TAdaptiveNoiseReductionDialogModel::DoubleSize() const {
  std::lock_guard<std::mutex> guard(lock_);
  return doubleSize_;
}

void TAdaptiveNoiseReductionDialogModel::SetDoubleSize(bool doubleSize) {
  std::lock_guard<std::mutex> guard(lock_);
  doubleSize_ = doubleSize;
}

double TAdaptiveNoiseReductionDialogModel::WindowEditMaximum() const {
  // Method() takes lock_ itself, and std::mutex is not recursive, so this method must not hold the
  // lock.
  if (Method() == kAdaptivePyramid) return kLargestPyramidWindow;
  return CommandParameter(TCommandId::AdaptiveNoiseReduction, "window-size").maximum;
}

std::string TAdaptiveNoiseReductionDialogModel::OptionString() const {
  std::lock_guard<std::mutex> guard(lock_);
  // For example, Gauss with the double-size box checked gives "11".
  return std::string{char('0' + method_), doubleSize_ ? '1' : '0'};
}

void TAdaptiveNoiseReductionDialogModel::LoadOptionString(std::string_view text) {
  // Checked before locking, so malformed text such as "2" or "1x" leaves both fields unchanged;
  // "10" selects Gauss without double size.
  if (text.size() != 2 || (text[0] != '0' && text[0] != '1') || (text[1] != '0' && text[1] != '1')) return;
  std::lock_guard<std::mutex> guard(lock_);
  method_ = text[0] - '0';
  doubleSize_ = text[1] == '1';
}

void TAdaptiveNoiseReductionDialogModel::StoreInto(const std::vector<double>& params, TParameterValues& values) const {
  std::lock_guard<std::mutex> guard(lock_);
  values.SetNumber("window-size", params.at(0));
  values.SetNumber("strength", params.at(1));
  // For a grey image params[2] is never read and chroma is stored as 0.
  values.SetNumber("chroma-strength", colorImage_ ? params.at(2) : 0);
  values.SetNumber("method", method_);
  values.SetNumber("double-size", doubleSize_ ? 1 : 0);
}

void TAdaptiveNoiseReductionDialogModel::Preview(const TLinearBitmap& original, TLinearBitmap& dest,
                                                 const std::vector<double>& params,
                                                 const std::atomic<bool>& abort) const {
  TParameterValues values(CommandRow(TCommandId::AdaptiveNoiseReduction).parameters);
  StoreInto(params, values);
  // The filter runs on dest, so the original is copied in first and stays unchanged for later
  // previews.
  dest = original;
  RunAdaptiveNoiseReduction(dest, values, &abort);
}

}  // namespace pixtrel
