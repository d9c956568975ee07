#include "app/ui/document/DocumentDragOut.h"

#include <QApplication>
#include <QDrag>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "app/document/DragOutFile.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

namespace {

constexpr int kMargin = 32;          // pixels beyond the workspace before the drag starts
constexpr qint64 kDropBackMs = 200;  // a drop this soon after the hand-over is our own

}  // namespace

TDocumentDragOut::TDocumentDragOut(QMdiArea* workspace, QObject* parent) : QObject(parent), workspace_(workspace) {}

void TDocumentDragOut::Watch(QMdiSubWindow* window) { window->installEventFilter(this); }

bool TDocumentDragOut::JustHandedOver() const { return handedOver_.isValid() && handedOver_.elapsed() < kDropBackMs; }

bool TDocumentDragOut::eventFilter(QObject* watched, QEvent* event) {
  auto* window = qobject_cast<QMdiSubWindow*>(watched);
  if (!window) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      // A press outside the document's own widget lies on the frame or the title bar.
      const bool onTitle = window->widget() && press->position().y() < window->widget()->geometry().top();
      moving_ = press->button() == Qt::LeftButton && onTitle && !window->isMaximized() ? window : nullptr;
      break;
    }
    case QEvent::MouseButtonRelease: moving_ = nullptr; break;
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(event);
      if (moving_ != window || !(move->buttons() & Qt::LeftButton)) break;
      const QRect area(workspace_->mapToGlobal(QPoint(0, 0)), workspace_->size());
      if (area.adjusted(-kMargin, -kMargin, kMargin, 0).contains(move->globalPosition().toPoint())) break;
      moving_ = nullptr;
      // End the window's own move first: the drag takes the mouse from here on.
      QMouseEvent release(QEvent::MouseButtonRelease, move->position(), move->globalPosition(), Qt::LeftButton,
                          Qt::NoButton, move->modifiers());
      QApplication::sendEvent(window, &release);
      StartDrag(window);
      return true;
    }
    default: break;
  }
  return false;
}

void TDocumentDragOut::StartDrag(QMdiSubWindow* window) {
  auto* document = qobject_cast<TPlainImageWindow*>(window->widget());
  if (!document) return;
  QString path;
  try {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    path = ToQt(PrepareDragOutFile(document->Document()));
    QApplication::restoreOverrideCursor();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    ShowException(std::current_exception(), "TMainForm");
    return;
  }
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(path)});
  auto* drag = new QDrag(window);
  drag->setMimeData(data);
  handedOver_.start();
  drag->exec(Qt::CopyAction);
  handedOver_.start();  // the hand-over is when the drop happened
}

}  // namespace pixtrel
