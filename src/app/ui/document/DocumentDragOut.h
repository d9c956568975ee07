#pragma once
// Dragging a document out of the main window: a document window moved by its title bar until
// the pointer leaves the workspace (widened by 32 pixels to the left, top and right) stops
// moving and starts a file drag of its image (see PrepareDragOutFile). Files dropped back onto
// the application within 200 ms of the hand-over are ignored.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace pixtrel {

class TDocumentDragOut : public QObject {
  Q_OBJECT

public:
  TDocumentDragOut(QMdiArea* workspace, QObject* parent);

  // Watches the window's moves.
  void Watch(QMdiSubWindow* window);
  // True for 200 ms after a drag handed a file over.
  bool JustHandedOver() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void StartDrag(QMdiSubWindow* window);

  QMdiArea* workspace_;
  QPointer<QMdiSubWindow> moving_;  // the window moved by its title bar, if any
  QElapsedTimer handedOver_;
};

}  // namespace pixtrel
