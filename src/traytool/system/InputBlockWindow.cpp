/*
 * Builds a frameless, always-on-top tool window at the top centre of the primary screen that holds
 * the keyboard and mouse grab while input is blocked. Begin shows the window and grabs both
 * devices; if either grab fails, it gives back what it took, closes and returns false. Otherwise
 * it starts the session. Each key press goes to the session, whose callback runs Release: that
 * drops both grabs and closes the window, which deletes it.
 */
#include "system/InputBlockWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace zelvik {

TInputBlockWindow::TInputBlockWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
      session_([this] { Release(); }) {
  // Closing deletes the window, so callers create it with new and keep no pointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("Ввод заблокирован. Ctrl+Alt+Esc — разблокировать "
                                         "(через 30 секунд ввод разблокируется сам)."),
                          this);
  text->setStyleSheet(QStringLiteral("QLabel { background: #ffffc0; color: black; padding: 6px; }"));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text);
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center().x() - width() / 2, screen->geometry().top());
}

bool TInputBlockWindow::Begin() {
  show();
  QWindow* window = windowHandle();
  // windowHandle exists only once the window is shown, so show must come first.
  if (!window || !window->setKeyboardGrabEnabled(true)) {
    close();
    return false;
  }
  if (!window->setMouseGrabEnabled(true)) {
    // The keyboard grab is already held here and must be dropped, or it would outlive the closed
    // window.
    window->setKeyboardGrabEnabled(false);
    close();
    return false;
  }
  session_.Begin();
  return true;
}

void TInputBlockWindow::keyPressEvent(QKeyEvent* event) {
  session_.HandleKeyPress(event->key(), event->modifiers());
  event->accept();
}

void TInputBlockWindow::Release() {
  if (QWindow* window = windowHandle()) {
    window->setMouseGrabEnabled(false);
    window->setKeyboardGrabEnabled(false);
  }
  close();
}

}  // namespace zelvik
