/*
 * Runs the open and save file dialogs on Qt's QFileDialog. A filter string of alternating caption
 * and pattern fields separated by '|' becomes Qt name filters. OpenDialogStart and
 * SaveDialogStart, given FolderExists to test folders, decide where each dialog starts: the
 * folder, the file name, and for saving the filter index and default suffix. StartIn applies that
 * start. Both dialogs take a path in and write the chosen path back only when the user accepts.
 */
#include "app/ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

#include "app/shell/FileDialogSetup.h"
#include "app/ui/QtText.h"

namespace pixtrel {

namespace {
bool FolderExists(const std::string& folder) { return QDir(ToQt(folder)).exists(); }

void StartIn(QFileDialog& dialog, const TFileDialogStart& start) {
  // An empty folder or file name leaves the dialog's own choice in place.
  if (!start.folder.empty()) dialog.setDirectory(ToQt(start.folder));
  if (!start.file_name.empty()) dialog.selectFile(ToQt(start.file_name));
}
}  // namespace

QStringList ToNameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  // Fields are read in caption and pattern pairs, and the i + 1 bound drops a trailing caption
  // that has no patterns. For example "Bitmap (*.bmp)|*.bmp;*.dib" gives the caption "Bitmap" and
  // the patterns "*.bmp *.dib", so the filter is "Bitmap (*.bmp *.dib)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // Captions usually show their patterns already, "Windows bitmap (*.bmp)"; Qt takes the
    // patterns from the last parentheses, so those are replaced by the real pattern list.
    QString caption = parts[i].trimmed();
    const qsizetype open = caption.lastIndexOf('(');
    // open > 0 keeps a caption that starts with its parenthesis, which stripping would leave
    // empty.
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
  StartIn(dialog, OpenDialogStart(FromQt(path), FolderExists));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // With multi-select, several files come back in the one path string, joined by newlines.
  path = dialog.selectedFiles().join('\n');
  return true;
}

bool SaveFileDialog(QString& path, const QString& filter, int /*options*/, QWidget* parent) {
  const TFileDialogStart start = SaveDialogStart(FromQt(path), FromQt(filter), FolderExists);
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = ToNameFilters(filter);
  dialog.setNameFilters(filters);
  // An index past the end of the filter list selects no filter here.
  if (start.filter_index < filters.size()) dialog.selectNameFilter(filters.value(start.filter_index));
  dialog.setDefaultSuffix(ToQt(start.default_suffix));
  StartIn(dialog, start);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().first();
  return true;
}

}  // namespace pixtrel
