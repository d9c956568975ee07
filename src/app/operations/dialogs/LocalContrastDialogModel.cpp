#include "app/operations/dialogs/LocalContrastDialogModel.h"

#include "app/operations/catalogue/ParameterValues.h"
#include "base/Arithmetic.h"

namespace pixtrel {

namespace {

// Positions of the "increase-local-contrast" parameters (OperationCatalogue.cpp).
enum TLocalContrastParameter : size_t {
  kMethodValue,
  kContrastValue,
  kFilterSizeValue,
  kSaturationValue,
  kLowGammaValue,
  kHighGammaValue,
  kEdgeValue,
};

}  // namespace

TLocalContrastControls LocalContrastControls(int32_t method, bool color) {
  TLocalContrastControls controls;
  controls.RectHintShown = method == 2;
  controls.GammaGroupShown = method != 2;
  controls.EdgeEnabled = method == 1;
  controls.SaturationEnabled = method == 1 && color;
  return controls;
}

int32_t LocalContrastDialogMethod(int32_t method, bool color) { return method == 0 && !color ? 1 : method; }

void StoreLocalContrastValues(const std::vector<double>& dialogValues, TParameterValues& values) {
  values.SetNumber(kMethodValue, RoundToInt(dialogValues.at(kLocalContrastMethod)));
  values.SetNumber(kContrastValue, dialogValues.at(kLocalContrastContrast));
  values.SetNumber(kFilterSizeValue, dialogValues.at(kLocalContrastFilterSize));
  values.SetNumber(kSaturationValue, dialogValues.at(kLocalContrastSaturation));
  values.SetNumber(kLowGammaValue, RoundToInt(dialogValues.at(kLocalContrastLowGamma)));
  values.SetNumber(kHighGammaValue, RoundToInt(dialogValues.at(kLocalContrastHighGamma)));
  values.SetNumber(kEdgeValue, dialogValues.at(kLocalContrastEdgeStrength));
}

}  // namespace pixtrel
