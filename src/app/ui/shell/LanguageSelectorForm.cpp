/*
 * Lists the languages found in the program folder and stores the one the user picks.
 * ShowLanguageSelector gathers the entries and skips the dialog unless it is forced or there are
 * at least two. It preselects a row from the stored "Language" setting or the system locale, and
 * after OK hands the chosen code to ChooseLanguage. Its error message and its restart note are
 * then shown in turn. The list rows follow the order of entries_, so a row number indexes it
 * directly.
 */
#include "app/ui/shell/LanguageSelectorForm.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings/ProgramSetup.h"
#include "app/translation/ResourceStrings.h"
#include "app/translation/TranslationTools.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/Startup.h"
#include "base/Exceptions.h"

namespace pixtrel {

TLanguageSelectorForm::TLanguageSelectorForm(std::vector<TLanguageEntry> entries, int preselected, QWidget* parent)
    : TStyleForm(parent), entries_(std::move(entries)), list_(new QListWidget) {
  setObjectName("LanguageSelectorForm");
  setWindowTitle(ToQt(LoadResString(TResId::SSelectLanguage)));
  list_->setObjectName("LanguageList");
  for (const TLanguageEntry& entry : entries_) list_->addItem(ToQt(entry.name));
  // A negative preselection leaves no current row, and accept then refuses until the user picks
  // one.
  if (preselected >= 0) list_->setCurrentRow(preselected);
  // A double click goes through the same accept check as OK.
  connect(list_, &QListWidget::itemDoubleClicked, this, &TLanguageSelectorForm::accept);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(ToQt(LoadResString(TResId::SMsgOK)), QDialogButtonBox::AcceptRole)->setObjectName("OKButton");
  buttons->addButton(ToQt(LoadResString(TResId::SMsgCancel)), QDialogButtonBox::RejectRole)
      ->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &TLanguageSelectorForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

std::string TLanguageSelectorForm::ChosenCode() const {
  const int row = list_->currentRow();
  // No row, or a row outside the entries, gives an empty code.
  return row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(row)].code : std::string();
}

void TLanguageSelectorForm::accept() {
  // Both a current row and a selected item are required, since a list can have a current row with
  // nothing selected.
  if (list_->currentRow() < 0 || list_->selectedItems().isEmpty()) {
    MessageDialog(ToQt(LoadResString(TResId::SNoLanguageSelected)), TMessageType::Error, mbOK, this);
    return;
  }
  QDialog::accept();
}

bool ShowLanguageSelector(bool always, const QString& programFolder, QWidget* parent) {
  TProgramSetup* setup = ProgramSetup();
  // Without the program setup the choice could not be stored, so this is raised as an error before
  // any dialog.
  if (!setup) throw Exception(LoadResString(TResId::SSetupNotAssigned));
  std::vector<TLanguageEntry> entries = ListLanguages(FileNamesIn(FromQt(programFolder)), FromQt(programFolder));
  // When not forced, a single language, or none, asks nothing and returns false.
  if (!always && entries.size() < 2) return false;
  const int preselected =
      PreselectedLanguage(entries, setup->ReadStringDef("Language", ""), FromQt(QLocale::system().name()));
  TLanguageSelectorForm form(std::move(entries), preselected, parent);
  if (form.exec() != QDialog::Accepted) return false;
  const TLanguageChoiceResult result =
      ChooseLanguage(*setup, form.ChosenCode(), FromQt(programFolder), FromQt(IdentifierFilePath(programFolder)));
  // An error and a restart note may both be shown, one after the other. True is returned after OK
  // either way.
  if (!result.error_message.empty()) MessageDialog(ToQt(result.error_message), TMessageType::Error, mbOK, parent);
  if (result.restart_needed)
    MessageDialog(ToQt(LoadResString(TResId::SRestartForLanguage)), TMessageType::Information, mbOK, parent);
  return true;
}

}  // namespace pixtrel
