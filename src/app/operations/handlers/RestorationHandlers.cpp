/*
 * Frequency filtering and restoration by deconvolution, both refusing palette images first. The
 * restoration settings are built by one exported function, so the command and its dialog read the
 * same parameter names into the same fields.
 */
#include "app/operations/handlers/RestorationHandlers.h"

#include "app/operations/handlers/ImageDispatcher.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "base/Exceptions.h"
#include "processing/restoration/FrequencyFilter.h"
#include "processing/restoration/ImageRestoration.h"

namespace pixtrel {

namespace {

// Both work on grey levels or on the luminance: palette indices are no intensities.
void RequireGrayOrColor(const TOperationContext& context) {
  // The check goes by the context's kind, not by the pixel format, so an 8-bit grey image passes.
  if (context.Kind() == kKindPaletteImage) throw Exception(kOperationNotForThisImage);
}

}  // namespace

void FrequencyDomainFilterHandler(TOperationContext& context) {
  RequireGrayOrColor(context);
  FrequencyFilter(context.Image(), ParseSpectrumCircles(context.Values().Text("regions")));
}

// Every field is read whatever the model; which of them matter is left to the restoration code.
TRestorationSettings RestorationSettingsFrom(const TParameterValues& values) {
  TRestorationSettings settings;
  settings.model = static_cast<TRestorationModel>(values.Integer("model"));
  settings.verticalLength = values.Number("vertical-length");
  settings.horizontalLength = values.Number("horizontal-length");
  settings.verticalFilter = values.Text("vertical-filter");
  settings.horizontalFilter = values.Text("horizontal-filter");
  settings.rows = values.Integer("rows");
  settings.columns = values.Integer("columns");
  settings.matrixFilter = values.Text("matrix-filter");
  settings.radius = values.Number("radius");
  settings.spread = values.Number("spread");
  settings.details = values.Number("details");
  settings.scaling = values.Number("scaling");
  settings.quadMirror = values.Flag("quad-mirror");
  settings.fileName = values.Text("file");
  settings.normalize = values.Flag("normalize");
  return settings;
}

void RestorationByDeconvolutionHandler(TOperationContext& context) {
  RequireGrayOrColor(context);
  // The iteration count is not part of the settings and is passed on its own.
  RestoreImage(context.Image(), RestorationSettingsFrom(context.Values()), context.Values().Integer("iterations"));
}

}  // namespace pixtrel
