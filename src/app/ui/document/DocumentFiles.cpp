/*
 * Saves, saves-as and reloads a document window's image. Each save first prepares the saver with
 * the file-format options for the target extension, then writes under a wait cursor. SaveWindow
 * hands over to SaveWindowAs whenever the document's own Save returns false. SaveWindowAs shows
 * the save dialog on a proposed path before it writes, and afterwards updates the window's name
 * and the remembered folder and format. Reload checks that the file still exists, asks before
 * discarding changes, and refreshes the window.
 */
#include "app/ui/document/DocumentFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <filesystem>

#include "app/document/FileFormatOptions.h"
#include "app/document/SaveAsPanel.h"
#include "app/settings/ShellSettings.h"
#include "app/translation/ResourceStrings.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/formats/FileDialogs.h"
#include "app/ui/formats/FileFormatOptionsForm.h"
#include "app/ui/shell/OpenImageWindows.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/WaitCursor.h"
#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {

// The dialog proposes the current name (without extension) in the remembered folder.
QString ProposedSavePath(const TPlainImageWindow& window, const TShellSettings& settings) {
  const std::filesystem::path current(FromQt(window.FilePath()));
  QString folder = ToQt(settings.image_path);
  // The remembered folder is used only while it still names a directory; otherwise the current
  // file's own folder is used, e.g. an empty image_path with FilePath "/pics/a.png" gives "/pics".
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = ToQt(current.parent_path().string());
  // The slash lets folder and name simply be concatenated; an empty folder stays empty, so the
  // name alone is proposed.
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  QString name = ToQt(current.filename().string());
  // A name that already has an extension keeps it; only a bare name gets the default format,
  // lower-cased, e.g. "Untitled" with "PNG" becomes "Untitled.png".
  if (current.extension().empty() && !settings.default_image_format.empty())
    name += "." + ToQt(settings.default_image_format).toLower();
  return folder + name;
}

// The file-format options for the extension of FileName go to its saver first.
void PrepareSaver(TPlainImageWindow& window, const std::string& fileName) {
  // The extension is upper-cased before lookup, so "a.jpg" and "a.JPG" pick the same options; the
  // palette lookup comes from the window's workspace.
  ApplyFileFormatOptionsForSave(FileFormatOptions(), UpperCaseExtension(fileName), window.Document().Image(),
                                PaletteImageLookup(WorkspaceOf(window)), SaverOptions());
}

}  // namespace

bool SaveWindow(TPlainImageWindow& window, TShellSettings& settings, QWidget* parent) {
  {
    // The wait cursor lives only in this block, so it is gone before SaveWindowAs opens its
    // dialog.
    TWaitCursor wait;
    // Only a document read from a file has a target extension to prepare for; otherwise Save goes
    // straight on.
    if (window.Document().LoadedFromFile()) PrepareSaver(window, window.Document().FileName());
    if (window.Document().Save()) return true;
  }
  return SaveWindowAs(window, settings, parent);
}

bool SaveWindowAs(TPlainImageWindow& window, TShellSettings& settings, QWidget* parent) {
  QString path = ProposedSavePath(window, settings);
  const QString panel = ToQt(SaveAsPanelText(window.Document().Image()));
  const auto formatOptions = [&window, parent] { RunFileFormatOptionsDialog(&window, WorkspaceOf(window), parent); };
  // The dialog rewrites Path with the chosen name; a cancel returns false before anything is
  // written or remembered.
  if (!SaveFileDialog(path, ToQt(BitmapLoaders().GetSaveFilter()), 0, parent, panel, formatOptions)) return false;
  {
    TWaitCursor wait;
    PrepareSaver(window, FromQt(path));
    // An exception from SaveAs leaves the block and the function, so the name and settings below
    // stay unchanged.
    window.Document().SaveAs(FromQt(path));
  }
  window.FileNameChanged();
  const QFileInfo saved(path);
  // The trailing slash matches what ProposedSavePath appends, so the next proposal starts in this
  // folder.
  settings.image_path = FromQt(saved.absolutePath() + "/");
  // The suffix is kept as typed, e.g. "photo.JPG" stores "JPG"; ProposedSavePath lower-cases it
  // when it uses it.
  if (!saved.suffix().isEmpty()) settings.default_image_format = FromQt(saved.suffix());
  return true;
}

bool ReloadWindow(TPlainImageWindow& window, TLoadQuestions* questions, QWidget* parent) {
  TImageDocument& document = window.Document();
  // A missing file throws before the user is asked anything.
  if (!std::filesystem::exists(document.FileName()))
    throw Exception(LoadResString(TResId::SFileNotFound) + " " + document.FileName());
  // Only a changed document asks; any answer but Yes keeps the changes and returns false.
  if (document.IsChanged() && MessageDialog(ToQt(LoadResString(TResId::SReloadQuestion)), TMessageType::Confirmation,
                                            mbYes | mbNo, parent) != mrYes)
    return false;
  {
    TWaitCursor wait;
    document.Reload(questions);
  }
  window.Refresh();
  return true;
}

}  // namespace pixtrel
