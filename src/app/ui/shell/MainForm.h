#pragma once
// The main window: the document workspace, the menus, the recent-file list and the remembered
// state. The first show runs the rest of the start-up (settings, open filter, command line).
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <array>
#include <atomic>
#include <memory>

#include "app/document/CloseQuery.h"
#include "app/operations/catalogue/CommandId.h"
#include "app/operations/preview/ProgressDisplay.h"
#include "app/settings/ShellSettings.h"
#include "app/shell/ButtonColors.h"
#include "app/shell/CommandLine.h"
#include "app/ui/shell/ImageOpener.h"
#include "app/ui/shell/SplashForm.h"
#include "image/ProgressUpdate.h"

class QLabel;
class QMdiSubWindow;
class QMenu;

namespace pixtrel {

class TAcquireCommands;
class TColorPanel;
class TDocumentDragOut;
class TDocumentWindowCommands;
class TMapWindow;
class TMapWindowCommands;
class THandOverInbox;
class TLoadQuestionHandlers;
class TPaintToolBar;
class TSelectionSourceCommands;
class TPlainImageWindow;
class TPluginLoadLog;
class TPluginMenuShell;
class TProcessingPluginHost;
class TViewCommands;
class TWorkspaceLogo;

class TMainForm : public QMainWindow, private TProgressReceiver {
  Q_OBJECT
public:
  TMainForm(std::unique_ptr<TImageOpener> opener, TCommandLine commandLine, QString programFolder,
            QWidget* parent = nullptr);
  ~TMainForm() override;

  // Opens the file in a new document window and puts it first in the recent list, then asks
  // what the load's findings call for (PNG gamma and alpha). Raises the loader's error; a
  // partly read image still gets its window, counted as changed, before the error is raised.
  void OpenFile(const QString& path);
  // Files handed over by another start: answers at once (-1 when every name is an existing
  // file, 0 otherwise) and opens them, in order, from the event loop once no dialog is open.
  // Refused and unreadable files are reported here, after the answer has gone back.
  int32_t ReceiveHandOver(const QStringList& files);
  // Writes the remembered state into the global settings store, when there is one.
  void WriteSettings() const;

  QMdiArea* Workspace() const { return workspace_; }
  TWorkspaceLogo* WorkspaceLogo() const { return workspaceLogo_; }
  const TRecentFileList& RecentFiles() const { return settings_.recent_files; }
  const TShellSettings& Settings() const { return settings_; }
  const QString& OpenFilter() const { return openFilter_; }
  QMenu* FileMenu() const { return fileMenu_; }
  QList<QAction*> RecentFileActions() const { return recentActions_; }
  void SetSplash(TSplashForm* splash) { splash_ = splash; }
  // Runs an operation of the catalogue on the active image window (nothing without one);
  // errors go to the error display.
  void ApplyOperation(TCommandId command);
  // Enables the catalogue's actions for the active window.
  void UpdateActions();
  QList<QAction*> OperationActions() const { return operationActions_; }
  // The painting tools' button colours; "Region fill..." fills with the left one.
  TButtonColors ButtonColors() const;
  // The status bar's progress text for Value (see TProgressDisplay); GUI thread only.
  void ShowProgress(int32_t value);
  // After an operation: no progress text, and no late report from its workers.
  void EndProgress();
  bool StartupDone() const { return startupDone_; }

signals:
  void StartupFinished();

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Asks about every changed window first; "Cancel" on one keeps the application open.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenus();
  void RunStartup();
  void ReadSettings();
  void ApplyWindowState();
  QString DefaultImagePath() const;
  void GiveActionsHints();
  void OpenCommandLine();
  void RebuildRecentMenu();
  void UpdateRecentItemsEnabled();
  void AddRecent(const QString& path);
  void ChooseAndOpen();
  void SetSplashText(const QString& text);
  // The image-format plug-ins (before the open filter is built) and the processing plug-ins.
  void LoadFormatPlugins();
  void LoadProcessingPlugins();
  void ShowPluginLoadStatus();
  TPlainImageWindow* ActiveImageWindow() const;
  // Zoom that fits the new window into the workspace, its size and the view settings.
  void FitNewWindow(TPlainImageWindow* window, QMdiSubWindow* sub);
  void ApplyViewSettings();
  // The status bar panels of the active document: selection, position and value, image size.
  void ShowViewTexts(const QString& selection, const QString& position, const QString& size);
  // Undo and Redo of the active window's newest step.
  void UndoOrRedo(bool redo);
  // Save, Save as and Reload of the active window.
  void AddFileCommands();
  void SaveActive(bool askForName);
  // Adds the window to the workspace, shows it and fits it.
  void ShowDocumentWindow(TPlainImageWindow* window);
  // A window for an image that stands for the file Name as loaded (an alpha channel opened on
  // its own).
  void ShowLoadedImage(TLinearBitmap image, const std::string& name);
  // A scanned image in a new untitled window (16-bit grey in a map window).
  void ShowAcquiredImage(TLinearBitmap image);
  // Copy (Ctrl+C) and Paste as a new image (Ctrl+V).
  void AddClipboardCommands(QMenu* edit);
  void PasteAsNewImage();
  // File › "New...": "Create new image", then a window "New%.4d" with its image.
  void CreateNewImage();

  // "Split color planes": three new 8-bit documents from the active 24-bit image.
  void SplitColorPlanesOf(TPlainImageWindow* window);
  // "Combine images...": a new document "Combined New%.4d" from the open images.
  void CombineOpenImages();
  // The close query of one window: answers "%s not saved. Save now?".
  bool MayCloseWindow(TPlainImageWindow& window);
  bool MayCloseMapWindow(TMapWindow& window);
  // "%s not saved. Save now?" with Yes, No, No to All and Cancel.
  TCloseAnswer AskToSave(const std::string& question);
  // The image model's progress callback: may be called from any thread.
  void ProgressUpdate(int32_t progress) override;
  // Runs action; an exception is shown by the error display instead of leaving the slot.
  void Guarded(const std::function<void()>& action);
  void ConnectMapClearing();

  std::unique_ptr<TImageOpener> opener_;
  std::unique_ptr<TLoadQuestionHandlers> loadQuestions_;
  TCommandLine commandLine_;
  QString programFolder_;
  QMdiArea* workspace_;
  TWorkspaceLogo* workspaceLogo_ = nullptr;  // owned by the workspace
  QMenu* fileMenu_ = nullptr;
  QAction* fastZoomAction_ = nullptr;
  std::array<QLabel*, 3> viewPanels_{};
  QAction* recentSeparator_ = nullptr;
  QList<QAction*> recentActions_;
  QList<QAction*> operationActions_;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  TDocumentWindowCommands* windowCommands_ = nullptr;
  TViewCommands* viewCommands_ = nullptr;
  TSelectionSourceCommands* selectionSources_ = nullptr;
  TMapWindowCommands* mapCommands_ = nullptr;
  TAcquireCommands* acquireCommands_ = nullptr;
  TDocumentDragOut* dragOut_ = nullptr;
  THandOverInbox* handOver_ = nullptr;
  TCloseQuery closeQuery_;
  int32_t newImageCount_ = 0;  // numbers the new and pasted images' names
  TProgressDisplay progress_;
  // Counts finished operations: a report a worker queued during an earlier one is dropped when
  // it arrives, so it cannot leave a stale "n% done" behind.
  std::atomic<uint32_t> progressGeneration_ = 0;
  TProgressReceiver* previousProgress_ = nullptr;
  int32_t feather_ = 16;
  TPaintToolBar* paintTools_ = nullptr;    // the mouse modes, the brush and its colours
  TColorPanel* leftColorPanel_ = nullptr;  // shows and changes the left button colour
  TShellSettings settings_;
  QString openFilter_;
  QPointer<TSplashForm> splash_;
  bool startupDone_ = false;
  bool commandLineOpened_ = false;  // start-up has opened the command line's files
  bool firstPaintSeen_ = false;
  std::unique_ptr<TPluginLoadLog> pluginLog_;
  std::unique_ptr<TPluginMenuShell> pluginShell_;
  std::unique_ptr<TProcessingPluginHost> pluginHost_;  // after the shell: unloads first
};

}  // namespace pixtrel
