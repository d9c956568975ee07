/*
 * Maps the three adaptive filter commands to their preview forms and runs the chosen one. RunForm
 * shows a form over the image, with a callback to refresh it, and stores the form's settings into
 * the parameter values only when the preview dialog is accepted.
 */
#include "app/ui/dialogs/AdaptiveFilterDialogs.h"

#include "app/ui/dialogs/AdaptiveNoiseReductionForm.h"
#include "app/ui/dialogs/AdaptiveSmoothSharpenFilterForm.h"
#include "app/ui/dialogs/SharpenImageForm.h"

namespace pixtrel {

namespace {

template <class TForm>
bool RunForm(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
             TParameterValues& values) {
  TForm form(image, parent, refreshImage);
  // On cancel, values are left exactly as they were passed in.
  if (!RunPreviewDialog(form, image)) return false;
  form.StoreInto(values);
  return true;
}

}  // namespace

// These are the three ids EditAdaptiveFilter has a case for; any other id gets no form there.
bool HasAdaptiveFilterDialog(TCommandId id) {
  return id == TCommandId::Sharpen || id == TCommandId::AdaptiveNoiseReduction ||
         id == TCommandId::AdaptiveSmoothSharpen;
}

bool EditAdaptiveFilter(TCommandId id, QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                        TParameterValues& values) {
  switch (id) {
    case TCommandId::Sharpen: return RunForm<TSharpenImageForm>(parent, image, refreshImage, values);
    case TCommandId::AdaptiveNoiseReduction:
      return RunForm<TAdaptiveNoiseReductionForm>(parent, image, refreshImage, values);
    case TCommandId::AdaptiveSmoothSharpen:
      return RunForm<TAdaptiveSmoothSharpenFilterForm>(parent, image, refreshImage, values);
    // Any other command has no form here and returns false, as a cancel would.
    default: return false;
  }
}

}  // namespace pixtrel
