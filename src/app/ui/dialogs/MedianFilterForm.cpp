/*
 * Builds the median filter preview dialog by giving THandlerPreviewForm its title, object name,
 * command and the single parameter "size".
 */
#include "app/ui/dialogs/MedianFilterForm.h"

namespace pixtrel {

TMedianFilterImageForm::TMedianFilterImageForm(TLinearBitmap& target, QWidget* owner,
                                               std::function<void()> refreshOwner)
    : THandlerPreviewForm("Median filter", "TMedianFilterImageForm", TCommandId::MedianFilter, {"size"}, {}, target,
                          owner, std::move(refreshOwner)) {}

}  // namespace pixtrel
