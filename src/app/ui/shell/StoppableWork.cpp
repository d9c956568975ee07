#include "app/ui/shell/StoppableWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <exception>
#include <thread>

#include "app/ui/shell/WaitCursor.h"
#include "base/FloatingPoint.h"

namespace pixtrel {

namespace {

// Holds back the user's input while the work runs (a click could start another stroke on the
// image being worked on), and turns Escape into a stop request.
class TInputHold : public QObject {
public:
  explicit TInputHold(std::atomic<bool>& stop) : stop_(stop) { qApp->installEventFilter(this); }
  ~TInputHold() override { qApp->removeEventFilter(this); }
  TInputHold(const TInputHold&) = delete;
  TInputHold& operator=(const TInputHold&) = delete;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stop_.store(true);
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::Close: event->ignore(); return true;
      default: return QObject::eventFilter(watched, event);
    }
  }

private:
  std::atomic<bool>& stop_;
};

}  // namespace

void RunStoppable(const std::function<void()>& work, std::atomic<bool>& stop) {
  const TWaitCursor wait;
  const TInputHold hold(stop);
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&] {
    ClearFloatingPointFlags();
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued: delivered once the loop runs, even when the work ends before it starts.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace pixtrel
