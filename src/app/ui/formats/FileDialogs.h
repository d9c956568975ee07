#pragma once
// The open and save dialogs, started from a remembered path (see FileDialogSetup.h). Filters
// are written "Caption|patterns|Caption|patterns|" with patterns separated by ";".
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace pixtrel {

enum TFileDialogOption { fdMultiSelect = 1 };

// On OK sets path to the chosen file (all chosen files, one per line, with fdMultiSelect).
bool OpenFileDialog(QString& path, const QString& filter, int options = 0, QWidget* parent = nullptr);
// sidePanel, when given, is shown as text beside the file list, with a "&File format options"
// button below it when formatOptions (which opens that dialog) is given.
bool SaveFileDialog(QString& path, const QString& filter, int options = 0, QWidget* parent = nullptr,
                    const QString& sidePanel = QString(), const std::function<void()>& formatOptions = {});

// Points an open dialog at path as OpenFileDialog does: the folder it starts in, the name it
// proposes.
void StartOpenDialogAt(QFileDialog& dialog, const QString& path);

// The filter as Qt's name filters: "Caption (pattern pattern)".
QStringList ToNameFilters(const QString& filter);

}  // namespace pixtrel
