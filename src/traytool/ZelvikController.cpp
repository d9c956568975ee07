/*
 * Wires Zelvik's tray. The controller owns the capture frame, Notara, the shutdown timer and the
 * about box, and builds the tray menu. Menu items and Notara's signals go to the same handlers,
 * which act only through TSystemActions and TUserPrompts. A screenshot runs in steps:
 * TakeScreenshot shows the frame, and a save request from the frame starts a single-shot delay.
 * FinishCapture then grabs the frame's rectangle, encodes it, asks for a path, writes the file,
 * plays the shutter sound, hides the frame and emits captureFinished.
 */
#include "ZelvikController.h"

#include <QDir>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QUrl>

#include "AboutBox.h"
#include "Artwork.h"
#include "AtomicFile.h"
#include "CaptureFrame.h"
#include "NotaraWindow.h"
#include "SystemActions.h"
#include "UserPrompts.h"
#include "ZelvikSite.h"

namespace zelvik {

namespace {

// Every TakeScreenshot puts the frame back at this 300x200 rectangle at (100, 100).
const QRect kScreenshotFrameGeometry(100, 100, 300, 200);

// Both specs propose a name and suffix for their format and ask before overwriting an existing
// file.
FileDialogSpec ScreenshotDialogSpec(ScreenshotFormat format) {
  if (format == ScreenshotFormat::Png)
    return {QStringLiteral("PNG_Screen"), QStringLiteral("png"), QStringLiteral("PNG File (*.png)"), true};
  return {QStringLiteral("JPG_Screen"), QStringLiteral("jpg"), QStringLiteral("JPEG (*.jpg)"), true};
}

// Raising and activating as well brings an already visible window to the front.
void ShowInFront(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace

TZelvikController::TZelvikController(TSystemActions& actions, TUserPrompts& prompts, QString programDir,
                                     TShutdownTimerWindow::Clock clock)
    : actions_(actions),
      prompts_(prompts),
      programDir_(std::move(programDir)),
      frame_(std::make_unique<TCaptureFrame>()),
      notara_(std::make_unique<TNotaraWindow>(prompts)),
      timer_(std::make_unique<TShutdownTimerWindow>(actions, std::move(clock))),
      about_(std::make_unique<TAboutBox>()) {
  // The timer is single-shot, so each accepted save request leads to one FinishCapture.
  captureDelay_.setSingleShot(true);
  captureDelay_.setInterval(kCaptureDelayMs);
  connect(&captureDelay_, &QTimer::timeout, this, &TZelvikController::FinishCapture);
  connect(frame_.get(), &TCaptureFrame::savePngRequested, this, [this] { SaveCapture(ScreenshotFormat::Png); });
  connect(frame_.get(), &TCaptureFrame::saveJpegRequested, this, [this] { SaveCapture(ScreenshotFormat::Jpeg); });
  ConnectNotara();
  // BuildTrayMenu creates trayMenu_, so it must run before the icon takes that menu as its context
  // menu.
  BuildTrayMenu();
  trayIcon_ = new QSystemTrayIcon(TrayIconImage(), this);
  trayIcon_->setObjectName(QStringLiteral("TrayIcon1"));
  trayIcon_->setToolTip(QStringLiteral("Zelvik"));
  trayIcon_->setContextMenu(trayMenu_.get());
  connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // Only a plain click opens Notara; other activations are left to the tray icon.
    if (reason == QSystemTrayIcon::Trigger) OnTrayIconClicked();
  });
}

// Defined here, where the windows' types are complete, so the unique_ptr members can delete them.
TZelvikController::~TZelvikController() = default;

void TZelvikController::BuildTrayMenu() {
  // The menu has no Qt parent; the controller owns it through trayMenu_.
  trayMenu_ = std::make_unique<QMenu>();
  trayMenu_->setObjectName(QStringLiteral("pm1"));
  QMenu& menu = *trayMenu_;
  QAction* screenshot = menu.addAction(QStringLiteral("Сделать Скриншот"));
  connect(screenshot, &QAction::triggered, this, &TZelvikController::TakeScreenshot);
  menu.setDefaultAction(screenshot);
  menu.addSeparator();
  QMenu* tools = menu.addMenu(QStringLiteral("Инструменты"));
  const std::pair<const char*, ZelvikProgram> programs[] = {{"Блокнот", ZelvikProgram::Notepad},
                                                            {"Калькулятор", ZelvikProgram::Calculator},
                                                            {"MS Paint", ZelvikProgram::Paint},
                                                            {"Pixtrel", ZelvikProgram::Pixtrel},
                                                            {"Kurvex", ZelvikProgram::Kurvex}};
  for (const auto& [caption, program] : programs) {
    // Each lambda captures its own copy of the program value.
    const ZelvikProgram which = program;
    connect(tools->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
            [this, which] { StartProgram(which); });
  }
  menu.addSeparator();
  connect(menu.addAction(QStringLiteral("Открыть CD-ROM")), &QAction::triggered, this,
          [this] { actions_.EjectCdTray(); });
  connect(menu.addAction(QStringLiteral("Block Input")), &QAction::triggered, this, [this] { actions_.BlockInput(); });
  connect(menu.addAction(QStringLiteral("Таймер выключения ПК")), &QAction::triggered, this,
          &TZelvikController::ShowShutdownTimer);
  // Autostart only with the user's consent: the tick shows whether the entry exists now.
  autostart_ = menu.addAction(QStringLiteral("Start with the desktop"));
  autostart_->setCheckable(true);
  // The tick is read from the system each time the menu opens, so an entry added or removed
  // elsewhere shows correctly.
  connect(&menu, &QMenu::aboutToShow, this, [this] { autostart_->setChecked(actions_.AutostartEnabled()); });
  // triggered carries the new checked state, which becomes the autostart setting.
  connect(autostart_, &QAction::triggered, this, [this](bool checked) { actions_.SetAutostart(checked); });
  menu.addSeparator();
  connect(menu.addAction(QStringLiteral("Помощь")), &QAction::triggered, this, &TZelvikController::OpenHelp);
  connect(menu.addAction(QStringLiteral("О Программе")), &QAction::triggered, this, &TZelvikController::ShowAbout);
  menu.addSeparator();
  // Exit only emits quitRequested; the controller itself ends nothing.
  connect(menu.addAction(QStringLiteral("Exit")), &QAction::triggered, this, &TZelvikController::quitRequested);
}

void TZelvikController::ConnectNotara() {
  TNotaraWindow* notara = notara_.get();
  // Notara's requests reach the same handlers as the matching tray menu items.
  connect(notara, &TNotaraWindow::screenshotRequested, this, &TZelvikController::TakeScreenshot);
  connect(notara, &TNotaraWindow::programRequested, this, &TZelvikController::StartProgram);
  connect(notara, &TNotaraWindow::shutdownTimerRequested, this, &TZelvikController::ShowShutdownTimer);
  connect(notara, &TNotaraWindow::helpRequested, this, &TZelvikController::OpenHelp);
  connect(notara, &TNotaraWindow::aboutRequested, this, &TZelvikController::ShowAbout);
  connect(notara, &TNotaraWindow::linkRequested, this, &TZelvikController::OpenLink);
  connect(notara, &TNotaraWindow::quitRequested, this, &TZelvikController::quitRequested);
}

void TZelvikController::Start(bool trayAvailable) {
  if (trayAvailable) {
    // With a tray, Notara stays hidden until the icon is clicked.
    trayIcon_->show();
    return;
  }
  // Without a notification area the tray icon could never be clicked: Notara stands in for it.
  notara_->BecomeMainWindow();
  ShowInFront(*notara_);
}

void TZelvikController::TakeScreenshot() {
  frame_->setGeometry(kScreenshotFrameGeometry);
  ShowInFront(*frame_);
}

void TZelvikController::OnTrayIconClicked() {
  ShowInFront(*notara_);
  // The click also moves the capture frame to global position (0, 0).
  frame_->move(0, 0);
}

void TZelvikController::SaveCapture(ScreenshotFormat format) {
  // While a capture is pending, further requests are ignored: PNG and then JPEG within 300 ms
  // saves a PNG.
  if (captureDelay_.isActive()) return;
  pendingFormat_ = format;
  captureDelay_.start();
}

void TZelvikController::FinishCapture() {
  // The frame is still visible at this point; the grab uses its outer geometry in global
  // coordinates.
  const QImage image = actions_.GrabScreen(frame_->frameGeometry());
  const QByteArray encoded = EncodeScreenshot(image, pendingFormat_);
  // An empty result covers both a null grab and a failed encoding.
  if (encoded.isEmpty()) {
    prompts_.ShowError(QStringLiteral("The screen could not be captured."));
  } else {
    // An empty path means the dialog was cancelled: nothing is written and no error is shown.
    const QString path = prompts_.AskSaveFile(ScreenshotDialogSpec(pendingFormat_));
    QString error;
    if (!path.isEmpty() && !WriteFileAtomically(path, encoded, &error))
      prompts_.ShowError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, error));
  }
  // The sound, hiding the frame and the signal follow every outcome, including errors and
  // cancellation.
  actions_.PlaySound(QDir(programDir_).filePath(ShutterSoundFileName()));
  frame_->hide();
  emit captureFinished();
}

void TZelvikController::StartProgram(ZelvikProgram program) { actions_.StartProgram(program); }

void TZelvikController::OpenHelp() {
  // The help file is looked up in the program folder and opened as a local file URL.
  actions_.OpenUrl(QUrl::fromLocalFile(QDir(programDir_).filePath(HelpFileName())));
}

void TZelvikController::OpenLink(const QUrl& url) { actions_.OpenUrl(url); }

void TZelvikController::ShowShutdownTimer() { ShowInFront(*timer_); }

// With the Qt prompts, this blocks until the about box closes.
void TZelvikController::ShowAbout() { prompts_.ShowModal(*about_); }

}  // namespace zelvik
