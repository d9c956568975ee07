/*
 * Derives which controls each method shows or enables, turns method 0 into 1 for a grey image, and
 * copies the seven dialog values into parameters by name.
 */
#include "app/operations/dialogs/LocalContrastDialogModel.h"

#include "app/operations/catalogue/ParameterValues.h"

namespace pixtrel {

TLocalContrastControls LocalContrastControls(int32_t method, bool color) {
  TLocalContrastControls controls;
  controls.RectHintShown = method == 2;
  controls.GammaGroupShown = method != 2;
  // Methods 0 and 3 only show the gamma group. Edge detection belongs to method 1 alone, and
  // saturation to method 1 on colour images.
  controls.EdgeEnabled = method == 1;
  controls.SaturationEnabled = method == 1 && color;
  return controls;
}

int32_t LocalContrastDialogMethod(int32_t method, bool color) { return method == 0 && !color ? 1 : method; }

void StoreLocalContrastValues(const std::vector<double>& dialogValues, TParameterValues& values) {
  // at() throws std::out_of_range when fewer than seven values are given; extra values are
  // ignored.
  for (size_t i = 0; i < kLocalContrastValueCount; ++i)
    values.SetNumber(kLocalContrastParameters[i], dialogValues.at(i));
}

}  // namespace pixtrel
