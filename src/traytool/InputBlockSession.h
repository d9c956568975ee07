#pragma once
// One spell of blocked input. Whatever grabs the keyboard and mouse hands every key press to
// the session; Ctrl+Alt+Escape releases at once, and a safety timeout releases in any case, so
// the user can never be locked out of the machine.

#include <QObject>
#include <QTimer>
#include <functional>

namespace zelvik {

constexpr int kInputBlockTimeoutMs = 30000;

// Ctrl+Alt+Escape, whatever other modifiers are down.
bool IsReleaseChord(int key, Qt::KeyboardModifiers modifiers);

class TInputBlockSession : public QObject {
  Q_OBJECT

public:
  // release undoes the grab; it is called exactly once, by the chord or the timeout.
  explicit TInputBlockSession(std::function<void()> release, int timeoutMs = kInputBlockTimeoutMs,
                              QObject* parent = nullptr);

  void Begin();
  // True when the key ended the session.
  bool HandleKeyPress(int key, Qt::KeyboardModifiers modifiers);
  bool IsActive() const { return active_; }

signals:
  void ended();

private:
  void End();

  std::function<void()> release_;
  QTimer timeout_;
  bool active_ = false;
};

}  // namespace zelvik
