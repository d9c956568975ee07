#pragma once
// "Adjust white balance": the colour balance dialog fixed to RGB and the "Scale" preset, its
// rows measured so that the given rectangle's mean colour becomes neutral. The user may correct
// the rows before OK; the operation then runs with them.
#include <array>

#include "app/ui/dialogs/ColorBalanceForm.h"
#include "image/PixelRect.h"

namespace pixtrel {

class TParameterValues;

class TWhiteBalanceForm : public TColorBalanceForm {
  Q_OBJECT

public:
  // Rect: the area whose mean colour is measured (the selection's bounds or the whole image).
  TWhiteBalanceForm(TLinearBitmap& target, const TPixelRect& rect, QWidget* owner, std::function<void()> refreshOwner);

  // Fills the "adjust-white-balance" parameters with the dialog's rows.
  void StoreInto(TParameterValues& values) const;

protected:
  // "&Reset" goes back to the measured rows.
  void ResetModel() override;

private:
  std::array<double, 3> measured_;
};

}  // namespace pixtrel
