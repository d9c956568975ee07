#pragma once
// "Select program language": the languages found in the program folder; choosing one stores it
// and takes effect at the next start.
#include <QListWidget>
#include <vector>

#include "app/translation/LanguageChoice.h"
#include "app/ui/dialogs/StyleForm.h"

namespace pixtrel {

class TLanguageSelectorForm : public TStyleForm {
  Q_OBJECT
public:
  TLanguageSelectorForm(std::vector<TLanguageEntry> entries, int preselected, QWidget* parent = nullptr);
  // The chosen code, valid after the dialog was accepted.
  std::string ChosenCode() const;
  QListWidget* List() const { return list_; }

  void accept() override;

private:
  std::vector<TLanguageEntry> entries_;
  QListWidget* list_;
};

// Shows the selector for the languages in program_folder (always, or only when it offers at
// least two) and applies the choice. Returns true when a choice was made.
bool ShowLanguageSelector(bool always, const QString& programFolder, QWidget* parent = nullptr);

}  // namespace pixtrel
