#pragma once
// The main window as the processing plug-ins see it: their commands in its menus, its image
// windows as their documents, its status bar for their progress.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "plugins/PluginShell.h"

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;

namespace pixtrel {

class TPlainImageWindow;
class TProcessingPluginHost;

// What the shell uses of the main window.
struct TPluginShellHooks {
  std::function<void(const std::function<void()>&)> guarded;  // runs an action, showing its error
  std::function<TPlainImageWindow*()> activeImageWindow;
  std::function<void(TLinearBitmap, const std::string&)> showImage;  // a new window; "" = "New%.4d"
  std::function<void(const QString&)> openFile;
  std::function<void(int32_t)> showProgress;
  std::function<void(const QString&)> appendOpenFilter;
};

class TPluginMenuShell : public TPluginShell {
public:
  TPluginMenuShell(QMainWindow& mainWindow, QMdiArea& workspace, TPluginShellHooks hooks);
  // The host whose Execute the menu commands call; set before plug-ins are loaded.
  void SetHost(TProcessingPluginHost* host) { host_ = host; }

  void AddMenuCommand(const TPluginMenuEntry& entry) override;
  void RemoveMenuCommands(const TImageProcessingPlugin& plugin) override;
  void AppendOpenFilter(const std::string& filter) override;
  int32_t DocumentCount() override;
  void DescribeDocument(int32_t index, TPluginDocumentInfo& info) override;
  std::unique_ptr<TPluginCommandTarget> ActiveTarget() override;
  void NewTextDocument(const std::string& name, const std::string& text) override;
  void NewImageDocument(const std::string& name, TLinearBitmap image, const uint8_t* mask) override;
  void NewMapDocument(const std::string& name, TComplexMap map, bool realOnly) override;
  void OpenFile(const std::string& fileName) override;
  void* MainWindowHandle() override;
  int32_t ProgramVersion() override;
  void ReportProgress(int32_t percent) override;
  void RepaintAll() override;
  void RefreshStatus() override;
  void ShowError(const std::string& message) override;

private:
  struct TCommandItem {
    TImageProcessingPlugin* plugin;
    QAction* action;
  };

  QMainWindow& mainWindow_;
  QMdiArea& workspace_;
  TPluginShellHooks hooks_;
  TProcessingPluginHost* host_ = nullptr;
  std::vector<TCommandItem> items_;
  std::string describedCaption_;  // what DescribeDocument handed out last

  QMenu* MenuForPath(const std::vector<std::string>& path);
  std::vector<TPlainImageWindow*> ImageWindows() const;
};

}  // namespace pixtrel
