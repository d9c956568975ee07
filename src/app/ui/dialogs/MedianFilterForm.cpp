#include "app/ui/dialogs/MedianFilterForm.h"

namespace pixtrel {

namespace {

// The track bar spans the useful sizes; the edit takes any size the filter accepts.
const TPreviewParameter kWindowSize{"Window size, X x X:", 2, 17, 3};

}  // namespace

TMedianFilterImageForm::TMedianFilterImageForm(TLinearBitmap& target, QWidget* owner,
                                               std::function<void()> refreshOwner)
    : THandlerPreviewForm("Median filter", "TMedianFilterImageForm", TCommandId::MedianFilter, {kWindowSize}, {},
                          target, owner, std::move(refreshOwner)) {
  ConfigureRow(0, kWindowSize, 2, 1000, 0, Param(0));
}

}  // namespace pixtrel
