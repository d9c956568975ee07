/*
 * Builds, places and removes the XDG autostart desktop entry that launches a given executable. The
 * executable path passes through two escaping layers: quoting as an Exec argument, then
 * desktop-entry string escaping. The result is substituted into a fixed entry text. The entry's
 * folder follows XDG_CONFIG_HOME when that is absolute. Writing first creates the autostart folder
 * and then writes atomically, and removal counts as success whenever no file is left behind.
 */
#include "AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AtomicFile.h"

namespace zelvik {

namespace {

// Inside a quoted Exec argument these four take a backslash.
QString QuoteExecArgument(const QString& argument) {
  // Example: /opt/a"b becomes "/opt/a\"b", with the whole value wrapped in double quotes.
  QString quoted = QStringLiteral("\"");
  for (QChar ch : argument) {
    if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') || ch == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += ch;
  }
  return quoted + QLatin1Char('"');
}

// The value as a desktop entry string: backslashes and control characters escaped, and '%'
// doubled because Exec treats it as the start of a field code.
QString EscapeEntryString(const QString& value) {
  QString escaped;
  for (QChar ch : value) {
    if (ch == QLatin1Char('\\'))
      escaped += QStringLiteral("\\\\");
    else if (ch == QLatin1Char('\n'))
      escaped += QStringLiteral("\\n");
    else if (ch == QLatin1Char('\r'))
      escaped += QStringLiteral("\\r");
    else if (ch == QLatin1Char('\t'))
      escaped += QStringLiteral("\\t");
    else if (ch == QLatin1Char('%'))
      escaped += QStringLiteral("%%");
    else
      escaped += ch;
  }
  return escaped;
}

}  // namespace

// Quoting must come before entry escaping so that the backslashes quoting adds are doubled too.
// Example: /opt/a$b is quoted to "/opt/a\$b" and then escaped to "/opt/a\\$b".
QString DesktopExecValue(const QString& executablePath) { return EscapeEntryString(QuoteExecArgument(executablePath)); }

QString AutostartEntryText(const QString& executablePath) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Zelvik\n"
             "Comment=Screenshots, notepad and shutdown timer in the tray\n"
             "Exec=%1\n"
             "Terminal=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(DesktopExecValue(executablePath));
}

QString AutostartEntryPath() {
  QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  // An empty or relative XDG_CONFIG_HOME is ignored, and the path falls back to ~/.config.
  if (!QDir::isAbsolutePath(configHome)) configHome = QDir::homePath() + QStringLiteral("/.config");
  return configHome + QStringLiteral("/autostart/zelvik.desktop");
}

bool WriteAutostartEntry(const QString& entryPath, const QString& executablePath) {
  // mkpath also succeeds when the folder already exists; if it cannot be made, nothing is written.
  if (!QDir().mkpath(QFileInfo(entryPath).absolutePath())) return false;
  return WriteFileAtomically(entryPath, AutostartEntryText(executablePath).toUtf8());
}

bool RemoveAutostartEntry(const QString& entryPath) {
  // QFile::remove fails on a missing file, and the existence check turns that case into success.
  // The result is false only when the file is still there.
  return QFile::remove(entryPath) || !QFileInfo::exists(entryPath);
}

}  // namespace zelvik
