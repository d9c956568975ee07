#pragma once
// The PC shutdown timer window: a time picker, the state text, Start and Stop, and an animated
// tray icon of its own while the timer runs.

#include <QDateTime>
#include <QVector>
#include <QWidget>
#include <functional>

#include "ShutdownSchedule.h"

class QLabel;
class QPushButton;
class QSystemTrayIcon;
class QTimeEdit;
class QTimer;

namespace zelvik {

class TSystemActions;

class TShutdownTimerWindow : public QWidget {
  Q_OBJECT

public:
  using Clock = std::function<QDateTime()>;

  TShutdownTimerWindow(TSystemActions& actions, Clock clock, QWidget* parent = nullptr);

  void Start();
  void Stop();
  // One tick of the one-second timer; public so tests can drive it with their own clock.
  void Tick();

  QTimeEdit* TimePicker() const { return timePicker_; }
  QLabel* StatusLabel() const { return status_; }
  QPushButton* StartButton() const { return startButton_; }
  QPushButton* StopButton() const { return stopButton_; }
  QSystemTrayIcon* TimerTrayIcon() const { return trayIcon_; }
  bool IsTicking() const;

private:
  void BuildLayout();
  void AdvanceAnimation();

  TSystemActions& actions_;
  Clock clock_;
  TShutdownSchedule schedule_;
  QTimeEdit* timePicker_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QSystemTrayIcon* trayIcon_ = nullptr;
  QTimer* ticker_ = nullptr;
  QTimer* animation_ = nullptr;
  QVector<QIcon> animationFrames_;
  int animationFrame_ = 0;
};

}  // namespace zelvik
