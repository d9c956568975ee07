#pragma once
// The File, Edit and Window menu items that act on the workspace's document windows: Close,
// Select all, Fade, the selection commands (Crop, "Create image from selection", "Clear
// selection" among them), "Align zoom and positions" and "Close all".
#include <QObject>
#include <functional>

#include "image/Color.h"

class QAction;
class QMdiArea;
class QMenu;

namespace pixtrel {

class TPlainImageWindow;

class TDocumentWindowCommands : public QObject {
  Q_OBJECT

public:
  // Changed is called after a command may have changed what other commands allow.
  TDocumentWindowCommands(QMdiArea* workspace, std::function<void()> changed, QObject* parent);

  // What the commands take from the shell: the painting tools' left-button colour ("Clear
  // selection" fills with it) and the showing of a new document window.
  void SetShellHooks(std::function<TColor()> leftButtonColor, std::function<void(TPlainImageWindow*)> showNewWindow);

  void AddToFileMenu(QMenu* file);
  void AddToEditMenu(QMenu* edit);
  void AddToWindowMenu(QMenu* window);
  // Enables the items for the active window; Fade shows the step it would fade.
  void Update();

private:
  TPlainImageWindow* ActiveWindow() const;
  // Runs Command on the active window (nothing without one); errors go to the error display.
  void OnActive(const std::function<void(TPlainImageWindow&)>& command);
  void AutoSizeSelection(TPlainImageWindow& window, bool grow);
  void AlignOtherWindows(TPlainImageWindow& active);
  void AddSelectionImageCommands(QMenu* edit);
  void ShowSelectionMaskImage(TPlainImageWindow& window);

  QMdiArea* workspace_;
  std::function<void()> changed_;
  std::function<TColor()> leftButtonColor_;
  std::function<void(TPlainImageWindow*)> showNewWindow_;
  QAction* close_ = nullptr;
  QAction* selectAll_ = nullptr;
  QAction* fade_ = nullptr;
  QAction* invertSelection_ = nullptr;
  QAction* crop_ = nullptr;
  QAction* imageFromSelection_ = nullptr;
  QAction* clearSelection_ = nullptr;
  QAction* autoShrink_ = nullptr;
  QAction* autoGrow_ = nullptr;
  QAction* alignZoom_ = nullptr;
  QAction* closeAll_ = nullptr;
};

}  // namespace pixtrel
