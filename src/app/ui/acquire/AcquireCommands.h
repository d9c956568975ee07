#pragma once
// The File menu's scanner commands: "Acquire image...", the source submenu (the default source
// and one radio item per scanner, listed the first time it opens) and "Set system default
// source...". Every image of an acquisition goes to ShowImage; the submenu's choice and the
// system default source live in the shell settings, which are written at exit. A scan is read
// on a worker thread with its percentage in the status bar; Escape stops it, leaving no image.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "image/LinearBitmap.h"
#include "plugins/acquire/SaneSourceManager.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace pixtrel {

struct TShellSettings;

class TAcquireCommands : public QObject {
  Q_OBJECT
public:
  using TShowImage = std::function<void(TLinearBitmap image)>;
  // Makes the source manager for a host (the scanner library's by default; tests give a fake).
  using TManagerFactory = std::function<std::unique_ptr<TSourceManagerLoader>(TSaneSourceHost& host)>;

  TAcquireCommands(QWidget* window, TShellSettings& settings, TShowImage showImage, TManagerFactory factory = {});
  ~TAcquireCommands() override;

  void AddToFileMenu(QMenu* file);
  // Runs one acquisition; failures are shown, and the program stays usable.
  void Acquire();
  // Lets the user choose the system default source; the submenu then checks "Default".
  void SelectDefaultSource();
  // Fills the submenu with the installed sources (once); failures leave what was found.
  void ListSources();

private:
  class THost;
  void AddSourceItem(const std::string& name);
  void ChooseDefaultSource();

  QWidget* window_;
  TShellSettings& settings_;
  TShowImage showImage_;
  std::unique_ptr<THost> host_;
  std::unique_ptr<TSourceManagerLoader> loader_;
  QMenu* sourceMenu_ = nullptr;
  QActionGroup* sourceGroup_ = nullptr;
  QAction* defaultItem_ = nullptr;
  QAction* fixedSeparator_ = nullptr;
  bool listed_ = false;
};

}  // namespace pixtrel
