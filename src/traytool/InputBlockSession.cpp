/*
 * Tracks one spell of blocked input. Begin marks the spell active and starts the single-shot
 * timeout. Both the release chord in HandleKeyPress and the timeout reach End, which runs the
 * release callback and emits ended.
 */
#include "InputBlockSession.h"

namespace zelvik {

bool IsReleaseChord(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers needed = Qt::ControlModifier | Qt::AltModifier;
  // Extra modifiers do not matter, so Ctrl+Alt+Shift+Escape also matches.
  return key == Qt::Key_Escape && (modifiers & needed) == needed;
}

TInputBlockSession::TInputBlockSession(std::function<void()> release, int timeoutMs, QObject* parent)
    : QObject(parent), release_(std::move(release)) {
  timeout_.setSingleShot(true);
  timeout_.setInterval(timeoutMs);
  connect(&timeout_, &QTimer::timeout, this, &TInputBlockSession::End);
}

void TInputBlockSession::Begin() {
  active_ = true;
  timeout_.start();
}

bool TInputBlockSession::HandleKeyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!active_ || !IsReleaseChord(key, modifiers)) return false;
  End();
  return true;
}

void TInputBlockSession::End() {
  // The guard stops an inactive session from running release again.
  if (!active_) return;
  active_ = false;
  timeout_.stop();
  release_();
  emit ended();
}

}  // namespace zelvik
