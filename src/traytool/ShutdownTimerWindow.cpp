/*
 * Runs the shutdown timer's window. Start hands the injected clock's time and the picker's time to
 * a TShutdownSchedule, hides the window, and starts a one-second ticker and a 500 ms tray-icon
 * animation. Each tick asks the schedule whether the target has passed; when it has, the window
 * stops itself and asks TSystemActions to power off. Whether the Start button is enabled serves as
 * the running flag that guards Start and Stop against repeated calls.
 */
#include "ShutdownTimerWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimeEdit>
#include <QTimer>

#include "Artwork.h"
#include "SystemActions.h"
#include "TimePicker.h"
#include "WindowPlacement.h"

namespace zelvik {

namespace {
constexpr QSize kClientSize(282, 122);
constexpr int kTickMs = 1000;
constexpr int kAnimationMs = 500;
const QString kStateOff = QStringLiteral("Отключен");
const QString kStateOn = QStringLiteral("Включен");
}  // namespace

TShutdownTimerWindow::TShutdownTimerWindow(TSystemActions& actions, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      actions_(actions),
      clock_(std::move(clock)),
      animationFrames_(TimerIconFrames()) {
  setObjectName(QStringLiteral("TForm3"));
  setWindowTitle(QStringLiteral("Таймер выклюсчения ПК"));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  // BuildLayout reads clock_ for the picker's first time, so clock_ must already be set, as the
  // initialiser list does.
  BuildLayout();
  setFixedSize(kClientSize);
  CentreOnScreen(*this);

  ticker_ = new QTimer(this);
  ticker_->setObjectName(QStringLiteral("tmr1"));
  ticker_->setInterval(kTickMs);
  connect(ticker_, &QTimer::timeout, this, &TShutdownTimerWindow::Tick);

  // The icon starts on the first animation frame, or an empty icon when there are no frames, and
  // stays hidden until Start.
  trayIcon_ = new QSystemTrayIcon(animationFrames_.value(0), this);
  trayIcon_->setToolTip(QStringLiteral("Таймер запущен"));
  // Clicking the timer's own tray icon brings the hidden window back, where Stop can be pressed.
  connect(trayIcon_, &QSystemTrayIcon::activated, this, [this] {
    show();
    raise();
    activateWindow();
  });
  animation_ = new QTimer(this);
  animation_->setInterval(kAnimationMs);
  connect(animation_, &QTimer::timeout, this, &TShutdownTimerWindow::AdvanceAnimation);
}

void TShutdownTimerWindow::BuildLayout() {
  auto* layout = new QGridLayout(this);
  auto* heading = new QLabel(QStringLiteral("Установка времени выключения"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading, 0, 0, 1, 2);

  timePicker_ = new TTimePicker(clock_().time(), this);
  timePicker_->setObjectName(QStringLiteral("dtp1"));
  timePicker_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  timePicker_->setStyleSheet(QStringLiteral("QTimeEdit { color: blue; background: lime; font-weight: bold; }"));
  layout->addWidget(timePicker_, 1, 0, 1, 2);

  layout->addWidget(new QLabel(QStringLiteral("Состояние:"), this), 2, 0);
  status_ = new QLabel(kStateOff, this);
  status_->setObjectName(QStringLiteral("lbl3"));
  layout->addWidget(status_, 2, 1);

  startButton_ = new QPushButton(QStringLiteral("Start"), this);
  stopButton_ = new QPushButton(QStringLiteral("Stop"), this);
  stopButton_->setEnabled(false);
  layout->addWidget(startButton_, 3, 0);
  layout->addWidget(stopButton_, 3, 1);
  connect(startButton_, &QPushButton::clicked, this, &TShutdownTimerWindow::Start);
  connect(stopButton_, &QPushButton::clicked, this, &TShutdownTimerWindow::Stop);
}

void TShutdownTimerWindow::Start() {
  // A disabled Start button means the timer already runs; returning here keeps a second Start from
  // moving the target.
  if (!startButton_->isEnabled()) return;
  schedule_.Start(clock_(), timePicker_->time());
  startButton_->setEnabled(false);
  stopButton_->setEnabled(true);
  status_->setText(kStateOn);
  trayIcon_->show();
  animation_->start();
  ticker_->start();
  hide();
}

void TShutdownTimerWindow::Stop() {
  // Stop does nothing while already stopped, so the ticker, icon and buttons are not touched
  // twice.
  if (startButton_->isEnabled()) return;
  schedule_.Stop();
  startButton_->setEnabled(true);
  stopButton_->setEnabled(false);
  status_->setText(kStateOff);
  trayIcon_->hide();
  animation_->stop();
  ticker_->stop();
}

void TShutdownTimerWindow::Tick() {
  // The schedule answers false while stopped or before the target, so most ticks end here.
  if (!schedule_.Tick(clock_())) return;
  // The schedule fires once; the window returns to its stopped state so a failed power-off can
  // be retried, and no further tick repeats it.
  Stop();
  actions_.PowerOff();
}

bool TShutdownTimerWindow::IsTicking() const { return ticker_->isActive(); }

void TShutdownTimerWindow::AdvanceAnimation() {
  // With no frames the icon never changes. Otherwise the index wraps: four frames show 1, 2, 3, 0,
  // since frame 0 is already shown at construction.
  if (animationFrames_.isEmpty()) return;
  animationFrame_ = (animationFrame_ + 1) % animationFrames_.size();
  trayIcon_->setIcon(animationFrames_[animationFrame_]);
}

}  // namespace zelvik
