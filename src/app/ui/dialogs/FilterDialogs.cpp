/*
 * Each editor builds its form on the image and runs it with the live preview. On OK it copies the
 * form's numbers into Values. A cancelled dialog returns false and leaves Values unchanged.
 */
#include "app/ui/dialogs/FilterDialogs.h"

#include "app/operations/handlers/FilterPassHandOver.h"
#include "app/ui/dialogs/IIRFilterForms.h"
#include "app/ui/dialogs/MedianFilterForm.h"
#include "app/ui/dialogs/SpatialFilterForm.h"

namespace pixtrel {

bool EditMedianFilter(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                      TParameterValues& values) {
  TMedianFilterImageForm form(image, parent, refreshImage);
  return RunHandlerPreviewForm(form, image, values);
}

bool EditSmooth(QWidget* parent, TLinearBitmap& image, double gamma, const std::function<void()>& refreshImage,
                TParameterValues& values) {
  TSmoothImageForm form(gamma, image, parent, refreshImage);
  return RunHandlerPreviewForm(form, image, values);
}

bool EditHighpassFilter(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                        TParameterValues& values) {
  THighpassFilterImageForm form(image, parent, refreshImage);
  return RunHandlerPreviewForm(form, image, values);
}

bool EditUserDefinedFilter(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                           TParameterValues& values) {
  TSpatialFilterForm form(image, parent, refreshImage);
  // The dialog's outcome is passed on instead of deciding alone, because PassesToRun can return
  // passes committed earlier even after a cancel.
  const bool accepted = RunPreviewDialog(form, image);
  const std::vector<TFilterPass> passes = form.PassesToRun(accepted);
  // An empty list reports false, as a cancel would, even when OK was pressed.
  if (passes.empty()) return false;
  HandOverFilterPasses(passes, image, values);
  return true;
}

}  // namespace pixtrel
