#include "app/operations/handlers/EnhancementHandlers.h"

#include <optional>

#include "app/operations/catalogue/CommandRow.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/operations/handlers/SelectionBounds.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "expr/ProgramRandom.h"
#include "image/GrayConversion.h"
#include "processing/filters/DifferenceFilters.h"
#include "processing/filters/JPEGBlockFilter.h"
#include "processing/filters/LappFilter.h"
#include "processing/filters/LocalHistogramEqualization.h"
#include "processing/filters/StatisticalEnhancement.h"
#include "processing/manipulation/FocusBlur.h"
#include "processing/manipulation/RedEyeRemoval.h"
#include "processing/manipulation/RegionFill.h"

namespace pixtrel {

namespace {

// The selection feather after a focus blur, at most.
constexpr int32_t kFocusBlurFeather = 2;

// The bounding rectangle of the document's selection; the message when there is none.
TPixelRect RequiredSelectionRect(TOperationContext& context, const char* missingMessage) {
  std::optional<TSelectionRect> bounds;
  if (context.Document() != nullptr) bounds = SelectionBounds(*context.Document());
  if (!bounds) throw Exception(missingMessage);
  return {bounds->left, bounds->top, bounds->right, bounds->bottom};
}

// The edge filters work on grey: colour images are converted at the gamma setting first.
void ConvertToGrayKind(TOperationContext& context) {
  if (context.Image().PixelFormat() != TPixelFormat::Indexed8 || context.Kind() != kKindGray)
    ConvertToGray(context.Image(), context.Values().Number("gamma"));
  context.SetKind(kKindGray);
}

}  // namespace

void LocalHistogramEqualizationHandler(TOperationContext& context) {
  LocalHistogramEqualization(context.Image(), context.Values().Integer("window-size"));
}

void StatisticalImageEnhancementHandler(TOperationContext& context) {
  StatisticalEnhancement(context.Image(), kStatisticalBlockSize, context.Values().Number("k"));
}

void JPEGFilterHandler(TOperationContext& context) { JPEGBlockFilter(context.Image()); }

// Each run draws its seed from the program's generator, as the noise commands do.
void LappFilterHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const auto seed = static_cast<uint32_t>(ProgramRandom() * 4294967296.0L);
  LappFilter(image, context.Values().Integer("number-of-iterations"), kLappThreshold,
             image.PixelFormat() == TPixelFormat::Bgr24, seed);
}

void OutOfFocusBlurHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const TParameterValues& values = context.Values();
  TLinearBitmap mask;
  TOperationDocument* document = context.Document();
  if (document != nullptr && document->HasSelection()) mask = document->SelectionMask();
  const double height = image.Height();
  TFocusBlurFilter filter;
  filter.SetMask(mask.HasImage() ? &mask : nullptr);
  filter.SetSource(&image);
  filter.SetDest(&image);
  filter.SetSize(static_cast<float>(values.Number("filter-size")));
  filter.SetFocusRow(static_cast<float>(RoundToInt(values.Number("focus-position") * height / 100)));
  filter.SetDepthRows(static_cast<float>(RoundToInt(values.Number("depth-of-field") * height / 100)));
  filter.Execute();
  // The blur already fades out along the mask's own edge: a feather of 3 or more becomes 2.
  context.LimitFeather(kFocusBlurFeather);
}

void SquareDifferenceHandler(TOperationContext& context) {
  ConvertToGrayKind(context);
  SquareDifferenceFilter(context.Image());
}

void DifferenceHandler(TOperationContext& context) {
  ConvertToGrayKind(context);
  DifferenceFilter(context.Image());
}

// The fill reaches beyond the selection rectangle by design, so its result is never limited to
// the selection.
void RegionFillHandler(TOperationContext& context) {
  const TPixelRect rect = RequiredSelectionRect(context, "First select a rectangle in the region");
  const double difference = context.Values().Number("max-channel-difference");
  const auto color = static_cast<TColor>(context.Values().Integer("color"));
  RegionFill(context.Image(), rect, RoundToInt64(3 * difference * difference), nullptr, color);
  context.SkipSelectionLimiting();
}

void RedEyeRemovalHandler(TOperationContext& context) {
  const TPixelRect rect = RequiredSelectionRect(context, "First select a rectangle around the eye");
  RedEyeRemoval(context.Image(), rect, context.Values().Integer("threshold"));
}

}  // namespace pixtrel
