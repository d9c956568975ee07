#pragma once
// The recursive-filter dialogs "Smooth" and "Highpass filter": a filter size and the group
// "Direction" (Both, Horizontal, Vertical), remembered with the size after OK; "Smooth" adds
// the group "Filter type" (IIR at every opening), "Highpass filter" the check box "Absolute
// value" (off at every opening). Every control is one of the command's parameters, so the
// preview runs the command's handler.
#include "app/ui/dialogs/HandlerPreviewForm.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;

namespace pixtrel {

class TIIRFilterImageForm : public THandlerPreviewForm {
  Q_OBJECT

public:
  QButtonGroup* DirectionGroup() { return direction_; }

protected:
  // The rows are the filter size, the direction and Choice, the subclass's own parameter.
  TIIRFilterImageForm(const QString& caption, std::string className, TCommandId command, std::string_view choice,
                      TFixedValues fixed, TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);

private:
  QButtonGroup* direction_;
};

class TSmoothImageForm : public TIIRFilterImageForm {
  Q_OBJECT

public:
  // Gamma: the gamma setting the IIR smoothing works in.
  TSmoothImageForm(double gamma, TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);
  QButtonGroup* FilterTypeGroup() { return filterType_; }

private:
  QButtonGroup* filterType_;
};

class THighpassFilterImageForm : public TIIRFilterImageForm {
  Q_OBJECT

public:
  THighpassFilterImageForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner);
  QCheckBox* AbsoluteValueBox() { return absoluteValue_; }

private:
  QCheckBox* absoluteValue_;
};

}  // namespace pixtrel
