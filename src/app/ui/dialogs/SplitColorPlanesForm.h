#pragma once
// "Split color planes": the colour model and whether the planes are shown with the grey ramp.
// Both choices are kept for the next opening during this run of the program.
#include <QCheckBox>
#include <QListWidget>

#include "app/ui/dialogs/StyleForm.h"
#include "processing/color/SplitColorModels.h"

namespace pixtrel {

class TSplitColorPlanesForm : public TStyleForm {
  Q_OBJECT
public:
  explicit TSplitColorPlanesForm(QWidget* parent);

  TSplitModel Model() const;
  bool GrayPalette() const;
  QListWidget* Models() const { return models_; }

  void accept() override;

private:
  QListWidget* models_;
  QCheckBox* grayPalette_;
};

}  // namespace pixtrel
