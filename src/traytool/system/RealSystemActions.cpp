/*
 * Carries out each system action for real, or under dryRun only writes a stderr line through Log
 * describing what would happen. Zelvik's programs are found in programDir_ and then PATH, and
 * system tools in PATH alone; external work is started detached. The CD tray is opened with an
 * ioctl on /dev/cdrom, and input blocking uses a self-deleting TInputBlockWindow. The
 * single-instance lock uses the default lock path.
 */
#include "system/RealSystemActions.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "AutostartEntry.h"
#include "Screenshot.h"
#include "system/InputBlockWindow.h"
#include "system/ProgramLauncher.h"

namespace zelvik {

namespace {

const char* const kCdDevice = "/dev/cdrom";

// PATH is read again at each call, so every lookup sees the current environment.
QString SearchPath() { return qEnvironmentVariable("PATH"); }

// System tools come from PATH only, never from Zelvik's folder.
QString LocateSystemTool(const QStringList& names) { return LocateProgram(names, QString(), SearchPath()); }

}  // namespace

TRealSystemActions::TRealSystemActions(bool dryRun) : dryRun_(dryRun), lock_(DefaultLockPath()) {}

void TRealSystemActions::Log(const QString& action) const {
  std::fprintf(stderr, "zelvik: dry run: %s\n", action.toLocal8Bit().constData());
  std::fflush(stderr);
}

bool TRealSystemActions::AcquireSingleInstanceLock() { return lock_.TryAcquire(); }

bool TRealSystemActions::AutostartEnabled() { return QFileInfo::exists(AutostartEntryPath()); }

void TRealSystemActions::SetAutostart(bool enabled) {
  const QString entry = AutostartEntryPath();
  const QString program = QCoreApplication::applicationFilePath();
  // The entry path and program are computed before the dry-run check, so the logged line names the
  // same files a real run would use.
  if (dryRun_) {
    Log(enabled ? QStringLiteral("register autostart %1 -> %2").arg(entry, program)
                : QStringLiteral("remove autostart %1").arg(entry));
    return;
  }
  if (enabled)
    WriteAutostartEntry(entry, program);
  else
    RemoveAutostartEntry(entry);
}

void TRealSystemActions::StartProgram(ZelvikProgram program) {
  if (dryRun_) {
    const ProgramEntry& entry = ProgramEntryOf(program);
    // The program is still located in a dry run, so the log shows which file would start or "(not
    // found)".
    const QString path = LocateProgram(entry.executables, programDir_, SearchPath());
    Log(QStringLiteral("start %1: %2").arg(entry.name, path.isEmpty() ? QStringLiteral("(not found)") : path));
    return;
  }
  LaunchProgram(program, programDir_, SearchPath());
}

void TRealSystemActions::OpenUrl(const QUrl& url) {
  if (dryRun_) {
    Log(QStringLiteral("open %1").arg(url.toString()));
    return;
  }
  QDesktopServices::openUrl(url);
}

void TRealSystemActions::EjectCdTray() {
  if (dryRun_) {
    Log(QStringLiteral("eject %1").arg(QString::fromLatin1(kCdDevice)));
    return;
  }
  // O_NONBLOCK lets the open succeed with no disc in the drive; O_CLOEXEC keeps the descriptor out
  // of programs started later.
  const int fd = ::open(kCdDevice, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // No device or no access: nothing happens and nothing is reported.
  if (fd < 0) return;
  ::ioctl(fd, CDROMEJECT);
  ::close(fd);
}

void TRealSystemActions::BlockInput() {
  // The platform check comes before the dry-run check, so outside X11 even a dry run shows the
  // message instead of logging.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    QMessageBox::information(nullptr, QStringLiteral("Block Input"),
                             QStringLiteral("Блокировка ввода возможна только в сеансе X11."));
    return;
  }
  if (dryRun_) {
    Log(QStringLiteral("block input"));
    return;
  }
  auto* window = new TInputBlockWindow;  // deletes itself when it closes
  // On failure, Begin has already closed the window, and closing deletes it, so nothing is left to
  // free here.
  if (!window->Begin())
    QMessageBox::warning(nullptr, QStringLiteral("Block Input"), QStringLiteral("Не удалось заблокировать ввод."));
}

void TRealSystemActions::PowerOff() {
  const QString systemctl = LocateSystemTool({QStringLiteral("systemctl")});
  if (dryRun_) {
    Log(QStringLiteral("power off: %1 poweroff").arg(systemctl));
    return;
  }
  // Without systemctl on PATH nothing happens; a dry run then logs an empty tool name.
  if (!systemctl.isEmpty()) QProcess::startDetached(systemctl, {QStringLiteral("poweroff")});
}

void TRealSystemActions::PlaySound(const QString& path) {
  if (dryRun_) {
    Log(QStringLiteral("play %1").arg(path));
    return;
  }
  // A missing file starts no player at all.
  if (!QFileInfo(path).isFile()) return;
  const QString player =
      LocateSystemTool({QStringLiteral("paplay"), QStringLiteral("pw-play"), QStringLiteral("aplay")});
  if (!player.isEmpty()) QProcess::startDetached(player, {path});
}

QImage TRealSystemActions::GrabScreen(const QRect& rect) { return GrabScreenRegion(rect); }

}  // namespace zelvik
