#include "app/ui/dialogs/QtOperationUi.h"

#include <QInputDialog>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/ConversionMethodChoice.h"
#include "app/translation/ResourceStrings.h"
#include "app/ui/dialogs/AdaptiveFilterDialogs.h"
#include "app/ui/dialogs/ColorBalanceForm.h"
#include "app/ui/dialogs/ColorMapperForm.h"
#include "app/ui/dialogs/ConversionMethodForm.h"
#include "app/ui/dialogs/FilterDialogs.h"
#include "app/ui/dialogs/LocalContrastForm.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/dialogs/ResizeCanvasForm.h"
#include "app/ui/dialogs/ResizeForm.h"
#include "app/ui/dialogs/RotateForm.h"
#include "app/ui/dialogs/SimplePreviewDialogs.h"
#include "app/ui/dialogs/WhiteBalanceForm.h"
#include "app/ui/shell/QtText.h"
#include "image/LinearBitmap.h"
#include "processing/geometry/DominantColor.h"
#include "processing/reduction/ColorMatching.h"

namespace pixtrel {

namespace {

// "Resize...": width, height, method name, gamma.
bool EditResize(QWidget* parent, const TLinearBitmap& image, double gamma, TParameterValues& values) {
  const bool colorPalette = image.PixelFormat() == TPixelFormat::Indexed8 && !image.IsGrayScale();
  TResizeForm form(image.Width(), image.Height(), colorPalette, gamma, parent);
  if (form.exec() != QDialog::Accepted) return false;
  values.SetNumber(0, form.Model().NewWidth());
  values.SetNumber(1, form.Model().NewHeight());
  values.Set("method", ResizeMethodName(form.Model().Method()));
  values.SetNumber(3, gamma);
  return true;
}

// "Repeat...": the two counts.
bool EditRepeat(QWidget* parent, const TLinearBitmap& image, TParameterValues& values) {
  TRepeatImageForm form(image.Width(), image.Height(), parent);
  if (form.exec() != QDialog::Accepted) return false;
  values.SetNumber(0, form.Model().CountX());
  values.SetNumber(1, form.Model().CountY());
  return true;
}

// "Rotate...": the signed angle in degrees (counter-clockwise), the background, the gamma.
bool EditRotate(QWidget* parent, const TLinearBitmap& image, const TSelectionRect& selection, double gamma,
                TParameterValues& values) {
  TRotateForm form(DominantColor(image), selection, parent);
  if (form.exec() != QDialog::Accepted) return false;
  values.SetNumber(0, form.Model().SignedDegrees());
  values.SetNumber(1, form.Model().Background());
  values.SetNumber(2, gamma);
  return true;
}

// "Resize canvas": width, height, the old image's position and the background.
bool EditResizeCanvas(QWidget* parent, const TLinearBitmap& image, TParameterValues& values) {
  TResizeCanvasForm form(image.Width(), image.Height(), parent);
  if (form.exec() != QDialog::Accepted) return false;
  values.SetNumber(0, form.Model().NewWidth());
  values.SetNumber(1, form.Model().NewHeight());
  values.SetNumber(2, form.Model().Anchor());
  values.SetNumber(3, form.Model().Background());
  return true;
}

// "Color balance and curves...": the preview dialog; the settings it ends with run the operation.
bool EditColorBalance(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                      TParameterValues& values) {
  TColorBalanceForm form(image, parent, refreshImage);
  if (!RunPreviewDialog(form, image)) return false;
  form.Model().StoreInto(values);
  return true;
}

// "Adjust white balance...": the rows measured over Rect, as the user leaves them.
bool EditWhiteBalance(QWidget* parent, TLinearBitmap& image, const TPixelRect& rect,
                      const std::function<void()>& refreshImage, TParameterValues& values) {
  TWhiteBalanceForm form(image, rect, parent, refreshImage);
  if (!RunPreviewDialog(form, image)) return false;
  form.StoreInto(values);
  return true;
}

// "Color mapper...": the preview dialog; the values of its plane run the operation. The next
// opening starts where the last confirmed one ended, until the program ends.
bool EditColorMapper(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                     TParameterValues& values) {
  static std::optional<TColorMapperDialogModel> lastState;
  TColorMapperForm form(image, parent, refreshImage, lastState ? &*lastState : nullptr);
  if (!RunPreviewDialog(form, image)) return false;
  values = form.Model().Values();
  lastState = form.Model();
  return true;
}

// "Increases local contrast...": the preview dialog; its values run the operation.
bool EditLocalContrast(QWidget* parent, TLinearBitmap& image, std::optional<TPixelRect> selection,
                       const std::function<void()>& refreshImage, TParameterValues& values) {
  TLocalContrastForm form(image, selection, parent, refreshImage);
  if (!RunPreviewDialog(form, image)) return false;
  form.StoreInto(values);
  return true;
}

// "Convert to 256 colors...": only a colour image of more than 256 colours asks for a method;
// the choice confirmed presets the next dialog.
bool EditConvertTo256(QWidget* parent, const TLinearBitmap& image, TParameterValues& values) {
  if (!NeedsConversionMethod(image)) return true;
  if (!AskConversionMethod(LastConversionMethod(), parent)) return false;
  values.SetNumber(0, LastConversionMethod().method);
  values.SetNumber(1, LastConversionMethod().includeSystemColors ? 1 : 0);
  return true;
}

// "Color matching...": the source colour is the mean of the selection; without another image to
// match, the message and nothing else.
bool EditColorMatching(QWidget* parent, TLinearBitmap& image, std::optional<TPixelRect> selection,
                       const QList<TMatchCandidate>& candidates, const std::function<void()>& refreshImage,
                       TParameterValues& values) {
  if (candidates.isEmpty()) {
    MessageDialog("No other images with a selection found", TMessageType::Information, mbOK, parent);
    return false;
  }
  const TColor source = MeanColor(image, selection.value_or(WholeImageRect(image.Width(), image.Height())));
  TColorMatcherForm form(source, candidates, image, parent, refreshImage);
  if (!RunPreviewDialog(form, image)) return false;
  form.StoreInto(values);
  return true;
}

}  // namespace

bool TQtOperationUi::EditParameters(const TCommandRow& row, TLinearBitmap& image, TParameterValues& values) {
  if (row.id == TCommandId::Resize) return EditResize(parent_, image, settings_.gamma, values);
  if (row.id == TCommandId::Repeat) return EditRepeat(parent_, image, values);
  if (row.id == TCommandId::Rotate) return EditRotate(parent_, image, selection_, settings_.gamma, values);
  if (row.id == TCommandId::ResizeCanvas) return EditResizeCanvas(parent_, image, values);
  // Deskewing asks nothing: the background is the image's dominant colour.
  if (row.id == TCommandId::DeskewImage) {
    values.SetNumber(1, settings_.gamma);
    return true;
  }
  if (row.id == TCommandId::ColorMatching)
    return EditColorMatching(parent_, image, analysisRect_, matchCandidates_, refreshImage_, values);
  if (row.id == TCommandId::ConvertTo256Colors) return EditConvertTo256(parent_, image, values);
  if (row.id == TCommandId::ColorBalanceAndCurves) return EditColorBalance(parent_, image, refreshImage_, values);
  if (HasAdaptiveFilterDialog(row.id)) return EditAdaptiveFilter(row.id, parent_, image, refreshImage_, values);
  if (HasSimplePreviewDialog(row.id)) return EditWithSimplePreviewDialog(row.id, parent_, image, refreshImage_, values);
  if (row.id == TCommandId::ColorMapper) return EditColorMapper(parent_, image, refreshImage_, values);
  if (row.id == TCommandId::IncreaseLocalContrast)
    return EditLocalContrast(parent_, image, analysisRect_, refreshImage_, values);
  if (row.id == TCommandId::AdjustWhiteBalance)
    return EditWhiteBalance(parent_, image, analysisRect_.value_or(WholeImageRect(image.Width(), image.Height())),
                            refreshImage_, values);
  if (row.id == TCommandId::MedianFilter) return EditMedianFilter(parent_, image, refreshImage_, values);
  if (row.id == TCommandId::Smooth) return EditSmooth(parent_, image, settings_.gamma, refreshImage_, values);
  if (row.id == TCommandId::HighpassFilter) return EditHighpassFilter(parent_, image, refreshImage_, values);
  if (row.id == TCommandId::UserDefinedFilter) return EditUserDefinedFilter(parent_, image, refreshImage_, values);
  const QString caption = ToQt(UndoName(row.caption));
  for (size_t i = 0; i < row.parameters.size(); ++i) {
    const TParameterSpec& spec = row.parameters[i];
    if (FillFromSetting(spec, i, settings_, values)) continue;
    const QString label = ToQt(std::string(spec.name)) + ":";
    bool ok = false;
    if (spec.type == TParameterType::Text) {
      const QString text = QInputDialog::getText(parent_, caption, label, QLineEdit::Normal, ToQt(values.Text(i)), &ok);
      if (ok) values.Set(spec.name, FromQt(text));
    } else if (spec.type == TParameterType::Integer) {
      const int value = QInputDialog::getInt(parent_, caption, label, int(values.Number(i)), int(spec.minimum),
                                             int(spec.maximum), 1, &ok);
      if (ok) values.SetNumber(i, value);
    } else {
      const double value =
          QInputDialog::getDouble(parent_, caption, label, values.Number(i), spec.minimum, spec.maximum, 2, &ok);
      if (ok) values.SetNumber(i, value);
    }
    if (!ok) return false;
  }
  return true;
}

bool TQtOperationUi::AskFeather(int32_t& feather) {
  bool ok = false;
  const int value =
      QInputDialog::getInt(parent_, ToQt(LoadResString(TResId::SApplyFilter)),
                           ToQt(LoadResString(TResId::SApplySelectedEffect) + "\n\n" + LoadResString(TResId::SFeather)),
                           feather, 0, 254, 1, &ok);
  if (ok) feather = value;
  return ok;
}

}  // namespace pixtrel
