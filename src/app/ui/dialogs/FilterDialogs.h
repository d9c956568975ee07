#pragma once
// The dialogs of the filter commands as the dispatcher's parameter prompts: each shows its
// preview on Image and, when confirmed, leaves the original pixels and the command's values.
#include <functional>

#include "app/operations/catalogue/ParameterValues.h"

class QWidget;

namespace pixtrel {

class TLinearBitmap;

bool EditMedianFilter(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                      TParameterValues& values);
bool EditSmooth(QWidget* parent, TLinearBitmap& image, double gamma, const std::function<void()>& refreshImage,
                TParameterValues& values);
bool EditHighpassFilter(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                        TParameterValues& values);
// "Spatial filtering": true when anything was applied or committed. Passes committed with
// "&Apply" count even when the dialog is then cancelled; all but the last are applied to Image
// here and the last is left to the command (see HandOverFilterPasses).
bool EditUserDefinedFilter(QWidget* parent, TLinearBitmap& image, const std::function<void()>& refreshImage,
                           TParameterValues& values);

}  // namespace pixtrel
