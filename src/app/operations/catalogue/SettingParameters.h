#pragma once
// Parameters the shell takes from the program's settings instead of asking: the gamma setting,
// the red-eye threshold and the left-button colour.
#include <cstdint>

#include "app/operations/catalogue/CommandRow.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/shell/ButtonColors.h"
#include "image/Color.h"

namespace pixtrel {

struct TSettingParameters {
  double gamma = 2.2;                                  // "ImageGamma"
  int32_t redEyeThreshold = 24;                        // "RedEyeThreshold"
  TColor leftButtonColor = TButtonColors::kStartLeft;  // the painting tools' left button
};

// Sets the parameter Spec of Values from Settings when Spec names a setting; false for a
// parameter that is asked. A parameter only the command line sets keeps its default (true).
bool FillFromSetting(const TParameterSpec& spec, const TSettingParameters& settings, TParameterValues& values);

}  // namespace pixtrel
