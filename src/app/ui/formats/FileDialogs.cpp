#include "app/ui/formats/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/FileDialogSetup.h"
#include "app/translation/ResourceStrings.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

namespace {
bool FolderExists(const std::string& folder) { return QDir(ToQt(folder)).exists(); }

void StartIn(QFileDialog& dialog, const TFileDialogStart& start) {
  if (!start.folder.empty()) dialog.setDirectory(ToQt(start.folder));
  if (!start.file_name.empty()) dialog.selectFile(ToQt(start.file_name));
}
}  // namespace

void StartOpenDialogAt(QFileDialog& dialog, const QString& path) {
  StartIn(dialog, OpenDialogStart(FromQt(path), FolderExists));
}

QStringList ToNameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // Captions usually show their patterns already, "Windows bitmap (*.bmp)"; Qt takes the
    // patterns from the last parentheses, so those are replaced by the real pattern list.
    QString caption = parts[i].trimmed();
    const qsizetype open = caption.lastIndexOf('(');
    if (caption.endsWith(')') && open > 0) caption = caption.left(open).trimmed();
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << caption + " (" + patterns + ")";
  }
  return filters;
}

bool OpenFileDialog(QString& path, const QString& filter, int options, QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode((options & fdMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setNameFilters(ToNameFilters(filter));
  StartOpenDialogAt(dialog, path);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().join('\n');
  return true;
}

namespace {

// The chosen filter entry decides the extension of a typed name (see SaveNameForFilter), before
// the dialog checks whether the file exists, so that it asks about the file really written.
class TSaveFileDialog : public QFileDialog {
public:
  TSaveFileDialog(QWidget* parent, QString filter) : QFileDialog(parent), filter_(std::move(filter)) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontUseNativeDialog);  // a native dialog would not come back here
    setNameFilters(ToNameFilters(filter_));
  }

  // The name the dialog's answer is written to (the same before and after accepting).
  QString NameToWrite(const QString& typed) const {
    if (typed.isEmpty() || QFileInfo(typed).isDir()) return typed;  // a folder is entered, not saved
    return ToQt(SaveNameForFilter(FromQt(typed), FromQt(filter_), ChosenEntry()));
  }

  void accept() override {
    const QStringList typed = selectedFiles();
    if (!typed.isEmpty()) {
      const QString wanted = NameToWrite(typed.first());
      if (wanted != typed.first()) selectFile(wanted);
    }
    QFileDialog::accept();
  }

private:
  int ChosenEntry() const { return static_cast<int>(nameFilters().indexOf(selectedNameFilter())); }

  QString filter_;
};

// A text column on the right of the dialog's own controls, 30 pixels from the top.
void AddSidePanel(QFileDialog& dialog, const QString& text, const std::function<void()>& formatOptions) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // a native dialog takes no extra controls
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) return;
  auto* panel = new QWidget(&dialog);
  panel->setObjectName("SavePanel");
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(4, 30, 4, 0);
  column->setSpacing(4);
  auto* label = new QLabel(text, panel);
  label->setObjectName("SavePanelText");
  column->addWidget(label);
  if (formatOptions) {
    auto* button = new QPushButton(ToQt(LoadResString(TResId::SFileFormatOptionsButton)), panel);
    button->setObjectName("FileFormatOptionsButton");
    QObject::connect(button, &QPushButton::clicked, &dialog, formatOptions);
    column->addWidget(button);
  }
  column->addStretch();
  grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
}

}  // namespace

bool SaveFileDialog(QString& path, const QString& filter, int /*options*/, QWidget* parent, const QString& sidePanel,
                    const std::function<void()>& formatOptions) {
  const TFileDialogStart start = SaveDialogStart(FromQt(path), FromQt(filter), FolderExists);
  TSaveFileDialog dialog(parent, filter);
  const QStringList filters = dialog.nameFilters();
  if (start.filter_index < filters.size()) dialog.selectNameFilter(filters.value(start.filter_index));
  StartIn(dialog, start);
  if (!sidePanel.isEmpty()) AddSidePanel(dialog, sidePanel, formatOptions);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.NameToWrite(dialog.selectedFiles().first());
  return true;
}

}  // namespace pixtrel
