#pragma once
// TConversionMethodForm: "Select conversion method" — how "Convert to 256 colors..." reduces a
// colour image: a dithering method and, for the quantiser's methods, whether the palette keeps
// the system colours.
#include "app/operations/dialogs/ConversionMethodChoice.h"
#include "app/ui/dialogs/StyleForm.h"

class QCheckBox;
class QComboBox;

namespace pixtrel {

class TConversionMethodForm : public TStyleForm {
  Q_OBJECT
public:
  explicit TConversionMethodForm(TConversionMethodChoice preset, QWidget* parent = nullptr);

  TConversionMethodChoice Choice() const;

private:
  void EnableSystemColors();

  QComboBox* ditheringBox_;
  QCheckBox* includeSystemColors_;
};

// Shows the form preset to the last choice; on OK remembers and returns the new one. False when
// cancelled.
bool AskConversionMethod(TConversionMethodChoice& choice, QWidget* parent);

}  // namespace pixtrel
