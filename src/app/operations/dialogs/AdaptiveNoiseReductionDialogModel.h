#pragma once
// What the "Adaptive noise reduction" dialog decides without widgets: the filter type and the
// double-size box, which controls are enabled, the window edit's range, the option string kept
// with the parameters, and the preview computation (called on the preview worker).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/operations/catalogue/ParameterValues.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

class TAdaptiveNoiseReductionDialogModel {
public:
  // The dialog's rows are the command's parameters of these names.
  static constexpr std::string_view kRows[] = {"window-size", "strength", "chroma-strength"};
  // The pyramid kernel is at most this wide; the Gauss kernel takes the parameter's whole range.
  static constexpr double kLargestPyramidWindow = 15;

  explicit TAdaptiveNoiseReductionDialogModel(bool colorImage) : colorImage_(colorImage) {}

  // 0 pyramid, 1 Gauss (the default).
  int32_t Method() const;
  void SetMethod(int32_t method);
  bool DoubleSize() const;
  void SetDoubleSize(bool doubleSize);

  bool DoubleSizeEnabled() const { return Method() == 0; }
  bool ChromaEnabled() const { return colorImage_; }
  // The window edit accepts 3 ... 15 for the pyramid and 3 ... 55 for the Gauss kernel.
  double WindowEditMaximum() const;

  // Two digits: the method index and the double-size box (0/1). Malformed text is ignored.
  std::string OptionString() const;
  void LoadOptionString(std::string_view text);

  // The dialog's parameters (window, strength, chroma) as the handler's values.
  void StoreInto(const std::vector<double>& params, TParameterValues& values) const;
  // Dest := Original filtered with the parameters; nothing is done when both rounded strengths
  // are below 1.
  void Preview(const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
               const std::atomic<bool>& abort) const;

private:
  const bool colorImage_;
  mutable std::mutex lock_;  // the preview worker reads what the main thread sets
  int32_t method_ = 1;
  bool doubleSize_ = false;
};

}  // namespace pixtrel
