#pragma once
// Zelvik's tray: the tray icon with its menu, the windows it opens, and the screenshot flow
// (a 300 ms pause so the pop-up menu has gone, a grab of the frame's rectangle, the save dialog,
// the shutter sound). Every effect outside Zelvik's windows goes through TSystemActions, every
// question to the user through TUserPrompts.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "ProgramTable.h"
#include "Screenshot.h"
#include "ShutdownTimerWindow.h"

class QMenu;
class QSystemTrayIcon;
class QUrl;

namespace zelvik {

class TAboutBox;
class TCaptureFrame;
class TNotaraWindow;
class TSystemActions;
class TUserPrompts;

constexpr int kCaptureDelayMs = 300;

class TZelvikController : public QObject {
  Q_OBJECT

public:
  TZelvikController(TSystemActions& actions, TUserPrompts& prompts, QString programDir,
                    TShutdownTimerWindow::Clock clock);
  ~TZelvikController() override;

  // Shows the tray icon; without a tray, Notara becomes the window. Autostart is left as the
  // user set it ("Start with the desktop").
  void Start(bool trayAvailable);

  void TakeScreenshot();
  void OnTrayIconClicked();
  // Saves what lies under the capture frame after the capture delay.
  void SaveCapture(ScreenshotFormat format);
  bool IsCapturePending() const { return captureDelay_.isActive(); }

  QMenu* TrayMenu() const { return trayMenu_.get(); }
  // "Start with the desktop": ticked while the autostart entry exists.
  QAction* AutostartItem() const { return autostart_; }
  QSystemTrayIcon* TrayIcon() const { return trayIcon_; }
  TCaptureFrame* CaptureFrame() const { return frame_.get(); }
  TNotaraWindow* Notara() const { return notara_.get(); }
  TShutdownTimerWindow* ShutdownTimer() const { return timer_.get(); }
  TAboutBox* AboutBox() const { return about_.get(); }

signals:
  void quitRequested();
  void captureFinished();

private:
  void BuildTrayMenu();
  void ConnectNotara();
  void FinishCapture();
  void StartProgram(ZelvikProgram program);
  void OpenHelp();
  void OpenLink(const QUrl& url);
  void ShowShutdownTimer();
  void ShowAbout();

  TSystemActions& actions_;
  TUserPrompts& prompts_;
  QString programDir_;
  std::unique_ptr<TCaptureFrame> frame_;
  std::unique_ptr<TNotaraWindow> notara_;
  std::unique_ptr<TShutdownTimerWindow> timer_;
  std::unique_ptr<TAboutBox> about_;
  std::unique_ptr<QMenu> trayMenu_;
  QSystemTrayIcon* trayIcon_ = nullptr;
  QAction* autostart_ = nullptr;
  QTimer captureDelay_;
  ScreenshotFormat pendingFormat_ = ScreenshotFormat::Png;
};

}  // namespace zelvik
