#include "app/ui/dialogs/OperationEditors.h"

#include <algorithm>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/ConversionMethodChoice.h"
#include "app/operations/dialogs/ParameterPrompt.h"
#include "app/ui/dialogs/AdaptiveNoiseReductionForm.h"
#include "app/ui/dialogs/AdaptiveSmoothSharpenFilterForm.h"
#include "app/ui/dialogs/ColorBalanceForm.h"
#include "app/ui/dialogs/ColorMapperForm.h"
#include "app/ui/dialogs/ConversionMethodForm.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/EditPaletteForm.h"
#include "app/ui/dialogs/ExpressionInputForm.h"
#include "app/ui/dialogs/FilterDialogs.h"
#include "app/ui/dialogs/FrequencyFilterForm.h"
#include "app/ui/dialogs/ImageRestorationForm.h"
#include "app/ui/dialogs/LensCorrectionForm.h"
#include "app/ui/dialogs/LocalContrastForm.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/dialogs/ParameterPromptForm.h"
#include "app/ui/dialogs/ResizeCanvasForm.h"
#include "app/ui/dialogs/ResizeForm.h"
#include "app/ui/dialogs/RotateForm.h"
#include "app/ui/dialogs/SharpenImageForm.h"
#include "app/ui/dialogs/SimplePreviewDialogs.h"
#include "app/ui/dialogs/WarpImageForm.h"
#include "app/ui/dialogs/WhiteBalanceForm.h"
#include "app/ui/shell/QtText.h"
#include "base/Exceptions.h"
#include "formats/palette/JascPalette.h"
#include "image/LinearBitmap.h"
#include "processing/expression/ImageExpressions.h"
#include "processing/geometry/DominantColor.h"
#include "processing/reduction/ColorMatching.h"

namespace pixtrel {

namespace {

using TContext = TEditorContext;

// "Resize...": width, height and method name.
bool EditResize(TContext& c) {
  const bool colorPalette = c.image.PixelFormat() == TPixelFormat::Indexed8 && !c.image.IsGrayScale();
  TResizeForm form(c.image.Width(), c.image.Height(), colorPalette, c.settings.gamma, c.parent);
  if (form.exec() != QDialog::Accepted) return false;
  c.values.SetNumber("width", form.Model().NewWidth());
  c.values.SetNumber("height", form.Model().NewHeight());
  c.values.SetText("method", ResizeMethodName(form.Model().Method()));
  return true;
}

// "Repeat...": the two counts.
bool EditRepeat(TContext& c) {
  TRepeatImageForm form(c.image.Width(), c.image.Height(), c.parent);
  if (form.exec() != QDialog::Accepted) return false;
  c.values.SetNumber("repeat-horizontally", form.Model().CountX());
  c.values.SetNumber("repeat-vertically", form.Model().CountY());
  return true;
}

// "Rotate...": the signed angle in degrees (counter-clockwise) and the background.
bool EditRotate(TContext& c) {
  TRotateForm form(DominantColor(c.image), c.selection, c.parent);
  if (form.exec() != QDialog::Accepted) return false;
  c.values.SetNumber("angle", form.Model().SignedDegrees());
  c.values.SetNumber("background", form.Model().Background());
  return true;
}

// "Resize canvas...": width, height, the old image's position and the background.
bool EditResizeCanvas(TContext& c) {
  TResizeCanvasForm form(c.image.Width(), c.image.Height(), c.parent);
  if (form.exec() != QDialog::Accepted) return false;
  c.values.SetNumber("width", form.Model().NewWidth());
  c.values.SetNumber("height", form.Model().NewHeight());
  c.values.SetNumber("position", form.Model().Anchor());
  c.values.SetNumber("background", form.Model().Background());
  return true;
}

// A preview dialog made from the image alone; on OK it leaves its values.
template <class TForm>
bool RunPreviewForm(TContext& c) {
  TForm form(c.image, c.parent, c.refreshImage);
  if (!RunPreviewDialog(form, c.image)) return false;
  form.StoreInto(c.values);
  return true;
}

// "Lens distortion correction...": the red/blue fit measures inside the selection rectangle.
bool EditLensCorrection(TContext& c) {
  const TPixelRect selection{c.selection.left, c.selection.top, c.selection.right, c.selection.bottom};
  TLensCorrectionForm form(c.image, selection, c.parent, c.refreshImage);
  if (!RunPreviewDialog(form, c.image)) return false;
  form.StoreInto(c.values);
  return true;
}

// "Color balance and curves...": the settings the dialog ends with run the operation.
bool EditColorBalance(TContext& c) {
  TColorBalanceForm form(c.image, c.parent, c.refreshImage);
  if (!RunPreviewDialog(form, c.image)) return false;
  form.Model().StoreInto(c.values);
  return true;
}

// "Adjust white balance...": the rows measured over the analysed rectangle, as the user leaves them.
bool EditWhiteBalance(TContext& c) {
  const TPixelRect rect = c.analysisRect.value_or(WholeImageRect(c.image.Width(), c.image.Height()));
  TWhiteBalanceForm form(c.image, rect, c.parent, c.refreshImage);
  if (!RunPreviewDialog(form, c.image)) return false;
  form.StoreInto(c.values);
  return true;
}

// "Color mapper...": the values of its plane run the operation. The next opening starts where
// the last confirmed one ended, until the program ends.
bool EditColorMapper(TContext& c) {
  static std::optional<TColorMapperDialogModel> lastState;
  TColorMapperForm form(c.image, c.parent, c.refreshImage, lastState ? &*lastState : nullptr);
  if (!RunPreviewDialog(form, c.image)) return false;
  c.values = form.Model().Values();
  lastState = form.Model();
  return true;
}

// "Increases local contrast...": the dialog measures within the selection.
bool EditLocalContrast(TContext& c) {
  TLocalContrastForm form(c.image, c.analysisRect, c.parent, c.refreshImage);
  if (!RunPreviewDialog(form, c.image)) return false;
  form.StoreInto(c.values);
  return true;
}

// "Convert to 256 colors...": only a colour image of more than 256 colours asks for a method;
// the choice confirmed presets the next dialog.
bool EditConvertTo256(TContext& c) {
  if (!NeedsConversionMethod(c.image)) return true;
  if (!AskConversionMethod(LastConversionMethod(), c.parent)) return false;
  c.values.SetNumber("dithering", LastConversionMethod().method);
  c.values.SetNumber("include-windows-system-colors", LastConversionMethod().includeSystemColors ? 1 : 0);
  return true;
}

// "Color matching...": the source colour is the mean of the selection; without another image to
// match, the message and nothing else.
bool EditColorMatching(TContext& c) {
  if (c.matchCandidates.isEmpty()) {
    MessageDialog("No other images with a selection found", TMessageType::Information, mbOK, c.parent);
    return false;
  }
  const TColor source = MeanColor(c.image, c.analysisRect.value_or(WholeImageRect(c.image.Width(), c.image.Height())));
  TColorMatcherForm form(source, c.matchCandidates, c.image, c.parent, c.refreshImage);
  if (!RunPreviewDialog(form, c.image)) return false;
  form.StoreInto(c.values);
  return true;
}

// "Auto color correction...": a colour image asks for the mode; 8-bit images have one mode.
bool EditAutoColorCorrection(TContext& c) {
  if (c.image.PixelFormat() != TPixelFormat::Bgr24) return true;
  return AskParameters(c.row, c.values, c.parent);
}

// "Update with expression...": the formulas confirmed during this run, the newest offered first;
// a text with an error of its own stays in the dialog with the caret at the error.
bool EditUpdateWithExpression(TContext& c) {
  const TParameterSpec& spec = CommandParameter(c.row.id, "expression");
  static TExpressionHistory history{std::string(spec.defaultText)};
  const int32_t width = c.image.Width(), height = c.image.Height();
  TExpressionInputForm form(
      ToQt(PromptCaption(c.row)), ParameterLabel(spec), history,
      [width, height](const std::string& text) { CheckUpdateExpression(text, width, height); }, c.parent);
  if (form.exec() != QDialog::Accepted) return false;
  history.Remember(form.Text());
  c.values.SetText("expression", form.Text());
  return true;
}

// "Edit palette...": the editor starts at the entry nearest to the left-button colour; what it
// confirms goes to the operation as palette file text.
bool EditImagePalette(TContext& c) {
  if (c.image.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedPixelFormat();
  TPalette palette{};
  const int32_t index = NearestPaletteIndex(c.settings.leftButtonColor, c.image.Palette());
  if (!EditPalette(palette, c.image, c.refreshImage, index, c.parent)) return false;
  c.values.SetText("palette", JascPaletteText(palette));
  return true;
}

// "Import palette...": a palette file that reads.
bool EditImportPalette(TContext& c) {
  QString fileName;
  try {
    if (!ChoosePaletteFile(fileName, c.parent)) return false;
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), c.parent);
    return false;
  }
  c.values.SetText("palette-file", FromQt(fileName));
  return true;
}

bool EditWithSimplePreview(TContext& c) {
  return EditWithSimplePreviewDialog(c.row.id, c.parent, c.image, c.refreshImage, c.values);
}

using enum TCommandId;

constexpr TOperationEditor kEditors[] = {
    {Resize, EditResize},
    {Repeat, EditRepeat},
    {Rotate, EditRotate},
    {ResizeCanvas, EditResizeCanvas},
    {DeskewImage, nullptr, "Aligning..."},
    {LensDistortionCorrection, EditLensCorrection},
    {Warp, RunPreviewForm<TWarpImageForm>},
    {ColorMapper, EditColorMapper},
    {ColorBalanceAndCurves, EditColorBalance},
    {IncreaseLocalContrast, EditLocalContrast},
    {AutoColorCorrection, EditAutoColorCorrection},
    {AdjustWhiteBalance, EditWhiteBalance},
    {ColorMatching, EditColorMatching},
    {UpdateWithExpression, EditUpdateWithExpression},
    {ApplyThreshold, EditWithSimplePreview},
    {Saturation, EditWithSimplePreview},
    {ConvertTo256Colors, EditConvertTo256},
    {EditPalette, EditImagePalette},
    {ImportPalette, EditImportPalette, "Converting image..."},
    {Smooth, [](TContext& c) { return EditSmooth(c.parent, c.image, c.settings.gamma, c.refreshImage, c.values); }},
    {Sharpen, RunPreviewForm<TSharpenImageForm>},
    {MedianFilter, [](TContext& c) { return EditMedianFilter(c.parent, c.image, c.refreshImage, c.values); }},
    {HighpassFilter, [](TContext& c) { return EditHighpassFilter(c.parent, c.image, c.refreshImage, c.values); }},
    {UserDefinedFilter, [](TContext& c) { return EditUserDefinedFilter(c.parent, c.image, c.refreshImage, c.values); }},
    {AdaptiveNoiseReduction, RunPreviewForm<TAdaptiveNoiseReductionForm>},
    {AdaptiveSmoothSharpen, RunPreviewForm<TAdaptiveSmoothSharpenFilterForm>},
    {DeInterlace, EditWithSimplePreview},
    {OutOfFocusBlur, EditWithSimplePreview},
    {WhiteNoise, EditWithSimplePreview},
    {SaltAndPepperNoise, EditWithSimplePreview},
    {FrequencyDomainFilter,
     [](TContext& c) { return EditFrequencyFilter(c.parent, c.image, c.refreshImage, c.values); }},
    {RestorationByDeconvolution,
     [](TContext& c) { return EditRestoration(c.parent, c.image, c.refreshImage, c.values); }},
};

}  // namespace

std::span<const TOperationEditor> OperationEditors() { return kEditors; }

const TOperationEditor* FindOperationEditor(TCommandId command) {
  const auto found = std::find_if(std::begin(kEditors), std::end(kEditors),
                                  [command](const TOperationEditor& entry) { return entry.command == command; });
  return found == std::end(kEditors) ? nullptr : found;
}

bool EditOperationParameters(TEditorContext& context) {
  const TOperationEditor* entry = FindOperationEditor(context.row.id);
  if (entry != nullptr && entry->editor != nullptr) return entry->editor(context);
  return AskParameters(context.row, context.values, context.parent);
}

std::string_view OperationBusyText(TCommandId command) {
  const TOperationEditor* entry = FindOperationEditor(command);
  return entry != nullptr ? entry->busyText : std::string_view();
}

}  // namespace pixtrel
