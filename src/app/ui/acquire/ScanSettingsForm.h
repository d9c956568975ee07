#pragma once
// The settings of a scanner before a scan, in a form built from the options it describes: the
// common settings (source, mode, depth, resolution) first, then the scan area, then the rest
// under the scanner's own group headings, advanced ones on request. Every change goes to the
// scanner at once, and the form is built again from what the scanner then reports, since one
// setting may switch others on or off. Each field's object name is its option's name.
#include <QString>

#include "app/ui/dialogs/StyleForm.h"
#include "plugins/acquire/SourceOptions.h"

class QCheckBox;
class QScrollArea;

namespace pixtrel {

class TScanSettingsForm : public TStyleForm {
  Q_OBJECT
public:
  TScanSettingsForm(const QString& sourceName, TSourceOptions& options, QWidget* parent = nullptr);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Rebuild();
  // Sizes the form so that every label and field shows whole, within the screen.
  void FitToContents();
  QWidget* BuildContent(const std::vector<TSourceOption>& options);
  QWidget* FieldFor(const TSourceOption& option);
  // Sets the option and builds the form again once the sending field's signal has returned.
  void Apply(const std::string& name, const std::string& text);

  TSourceOptions& options_;
  QScrollArea* scroll_;
  QCheckBox* showAdvanced_;
  bool fitted_ = false;
};

}  // namespace pixtrel
