/*
 * Turns a restoration model into the controls the dialog shows, and moves settings between the
 * dialog and the command's parameter values. The radius row is shared: RadiusFieldOf and
 * SetRadiusField send it to details for Blind, spread for GaussBlur and radius for every other
 * model, matching the labels RestorationControlsOf picks. Minimums are read from the
 * RestorationByDeconvolution row.
 */
#include "app/operations/dialogs/RestorationDialogModel.h"

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/RestorationHandlers.h"

namespace pixtrel {

TRestorationControls RestorationControlsOf(TRestorationModel model) {
  using enum TRestorationModel;
  TRestorationControls controls;
  // Each case assigns a fresh initializer, so every field it does not name takes the struct's
  // default.
  switch (model) {
    case Blind:
      controls = {.matrixSize = true, .radius = true, .radiusLabel = "&Details:", .scaling = true};
      // The blind model's row edits details, so its minimum is that parameter's.
      controls.radiusMinimum = CommandParameter(TCommandId::RestorationByDeconvolution, "details").minimum;
      controls.normalizeEnabled = false;
      controls.radiusTest = true;
      break;
    case MotionBlur:
      controls = {.separablePage = true, .normalizeEnabled = false, .lengthGuesses = true, .lengthTest = true};
      break;
    case CircularBlur:
    case GaussBlur: {
      // Both blur models show the same controls; only the label and the parameter giving the
      // minimum differ.
      const bool circular = model == CircularBlur;
      controls = {.radius = true,
                  .radiusLabel = circular ? "&Radius:" : "&Spread:",
                  .normalizeEnabled = false,
                  .radiusGuess = true,
                  .radiusTest = true};
      controls.radiusMinimum =
          CommandParameter(TCommandId::RestorationByDeconvolution, circular ? "radius" : "spread").minimum;
      break;
    }
    case SeparableFilter: controls = {.separablePage = true, .separableFormulas = true}; break;
    case MatrixFilter: controls = {.matrixSize = true, .matrixFormula = true}; break;
    case MatrixFile: controls = {.fileName = true}; break;
  }
  return controls;
}

TParameterGuess RadiusGuessOf(TRestorationModel model) {
  // Any model other than CircularBlur gets the Gauss spread guess.
  return model == TRestorationModel::CircularBlur ? TParameterGuess::CircularRadius : TParameterGuess::GaussSpread;
}

double RadiusFieldOf(const TRestorationSettings& settings) {
  switch (settings.model) {
    case TRestorationModel::Blind: return settings.details;
    case TRestorationModel::GaussBlur: return settings.spread;
    // Covers CircularBlur and the models that show no radius field.
    default: return settings.radius;
  }
}

void SetRadiusField(TRestorationSettings& settings, double value) {
  switch (settings.model) {
    case TRestorationModel::Blind: settings.details = value; break;
    case TRestorationModel::GaussBlur: settings.spread = value; break;
    default: settings.radius = value;
  }
}

TRestorationSettings DefaultRestorationSettings() {
  // Converts the row's parameter defaults into settings.
  return RestorationSettingsFrom(TParameterValues(CommandRow(TCommandId::RestorationByDeconvolution).parameters));
}

// Writes every field whatever the model, so values of models not currently chosen are kept.
// Booleans are stored as 1 or 0.
void StoreRestorationValues(const TRestorationSettings& settings, int32_t iterations, TParameterValues& values) {
  values.SetNumber("model", static_cast<double>(settings.model));
  values.SetNumber("vertical-length", settings.verticalLength);
  values.SetNumber("horizontal-length", settings.horizontalLength);
  values.SetText("vertical-filter", settings.verticalFilter);
  values.SetText("horizontal-filter", settings.horizontalFilter);
  values.SetNumber("rows", settings.rows);
  values.SetNumber("columns", settings.columns);
  values.SetText("matrix-filter", settings.matrixFilter);
  values.SetNumber("radius", settings.radius);
  values.SetNumber("spread", settings.spread);
  values.SetNumber("details", settings.details);
  values.SetNumber("scaling", settings.scaling);
  values.SetNumber("quad-mirror", settings.quadMirror ? 1 : 0);
  values.SetText("file", settings.fileName);
  values.SetNumber("normalize", settings.normalize ? 1 : 0);
  values.SetNumber("iterations", iterations);
}

}  // namespace pixtrel
