#pragma once
// The prompt generated from a command's row: one control per asked parameter, under its label
// as the row declares it: a spin box for a number, a line for a text, a check box for a flag and
// a group of radio buttons for an enumeration. Each control's object name is the parameter's
// name, for tests to find.
#include <vector>

#include "app/operations/catalogue/ParameterValues.h"
#include "app/ui/dialogs/StyleForm.h"

class QButtonGroup;

namespace pixtrel {

class TParameterPromptForm : public TStyleForm {
  Q_OBJECT

public:
  // The controls start at Values.
  TParameterPromptForm(const TCommandRow& row, const TParameterValues& values, QWidget* parent = nullptr);

  // Writes what the controls hold into Values.
  void StoreInto(TParameterValues& values) const;

private:
  QWidget* AddControl(const TParameterSpec& spec, const TParameterValues& values);
  QWidget* AddChoices(const TParameterSpec& spec, const TParameterValues& values);

  struct TControl {
    const TParameterSpec* spec;
    QWidget* widget;  // the edit, the check box or the group box of the radio buttons
    QButtonGroup* choices = nullptr;
  };
  std::vector<TControl> controls_;
};

// Shows the prompt of Row when it has anything to ask; Values then hold the answers. False when
// cancelled.
bool AskParameters(const TCommandRow& row, TParameterValues& values, QWidget* parent);

}  // namespace pixtrel
