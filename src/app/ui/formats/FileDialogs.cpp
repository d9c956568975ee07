#include "app/ui/formats/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/FileDialogSetup.h"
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
    auto* button = new QPushButton(QObject::tr("&File format options"), panel);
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
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = ToNameFilters(filter);
  dialog.setNameFilters(filters);
  if (start.filter_index < filters.size()) dialog.selectNameFilter(filters.value(start.filter_index));
  dialog.setDefaultSuffix(ToQt(start.default_suffix));
  StartIn(dialog, start);
  if (!sidePanel.isEmpty()) AddSidePanel(dialog, sidePanel, formatOptions);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().first();
  return true;
}

}  // namespace pixtrel
