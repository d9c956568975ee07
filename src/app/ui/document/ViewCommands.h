#pragma once
// The View and Window menu items that change how the active document window shows its image:
// zoom in, zoom out, 1:1 and fit to window (with the usual keys), "Show image information",
// "Auto size window",
// "Fullscreen" (F9) and the Window menu's list of open windows.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace pixtrel {

class TPlainImageWindow;

class TViewCommands : public QObject {
  Q_OBJECT

public:
  TViewCommands(QMdiArea* workspace, QObject* parent);

  void AddToViewMenu(QMenu* view);
  // "Auto size window" and "Fullscreen"; the list of open windows follows whatever else the
  // menu holds each time it opens.
  void AddToWindowMenu(QMenu* window);
  // Enables the items for the active window.
  void Update();
  // "Fullscreen": the main window without frame and tool bars, its document windows
  // maximised; again: the main window as it was, the document windows in their normal state.
  void ToggleFullscreen();

private:
  void OnActive(const std::function<void(TPlainImageWindow&)>& command);
  void RebuildWindowList(QMenu* menu);

  QMdiArea* workspace_;
  QList<QAction*> activeWindowItems_;  // enabled only while a document window is active
  QList<QAction*> windowListItems_;
  QAction* imageInformation_ = nullptr;
  QList<QPointer<QToolBar>> hiddenToolBars_;
  bool wasMaximized_ = false;  // the main window's state before full screen
};

}  // namespace pixtrel
