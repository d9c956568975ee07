/*
 * Shared helpers for the Zelvik tests: a path into the test data, a lookup of a menu action by its
 * chain of captions, a runner for outside tools, xdotool-based window search and geometry, a
 * pixel-by-pixel image comparison and an HTML character-reference encoder. RunTool is the common
 * base: WaitForVisibleWindows and WindowGeometry both go through it, so a missing xdotool shows up
 * in both as an empty result rather than an error.
 */
#include "support/TrayTestHelpers.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace zelvik::test {

// PIXTREL_TEST_DATA is a string literal joined to "/" at compile time; whether the resulting file
// exists is not checked.
QString TestDataPath(const QString& relative) { return QStringLiteral(PIXTREL_TEST_DATA "/") + relative; }

// Matches one caption per level, going down through each found action's submenu. When several
// actions on a level share a caption, the last one wins. An empty path returns null, because the
// loop never runs.
QAction* FindMenuAction(const QList<QAction*>& topLevel, const QStringList& path) {
  QList<QAction*> level = topLevel;
  for (int i = 0; i < path.size(); ++i) {
    QAction* found = nullptr;
    for (QAction* action : level)
      if (action->text() == path[i]) found = action;
    if (!found) return nullptr;
    if (i + 1 == path.size()) return found;
    // A caption that is not the last one but has no submenu ends the walk with null.
    if (!found->menu()) return nullptr;
    level = found->menu()->actions();
  }
  return nullptr;
}

// ran stays false when the program is not found, runs longer than 60 seconds or crashes. A
// non-zero exit code still counts as ran. Only standard output is kept.
ToolResult RunTool(const QString& program, const QStringList& arguments) {
  ToolResult result;
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return result;
  QProcess process;
  process.start(path, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return result;
  result.ran = true;
  result.exitCode = process.exitCode();
  result.output = process.readAllStandardOutput();
  return result;
}

// Builds "xdotool search --onlyvisible [--pid N] --name regex" and reruns it every 200 ms. xdotool
// exits non-zero when it finds nothing, so that case is retried, not returned. The do-while makes
// at least one search even with waitMs 0.
QStringList WaitForVisibleWindows(const QString& nameRegex, qint64 processId, int waitMs) {
  QStringList arguments = {QStringLiteral("search"), QStringLiteral("--onlyvisible")};
  if (processId != 0) arguments << QStringLiteral("--pid") << QString::number(processId);
  arguments << QStringLiteral("--name") << nameRegex;
  const QDeadlineTimer deadline(waitMs);
  do {
    const ToolResult search = RunTool(QStringLiteral("xdotool"), arguments);
    // Without xdotool, polling cannot help, so this gives up at once.
    if (!search.ran) return {};
    const QStringList ids = QString::fromLatin1(search.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (search.exitCode == 0 && !ids.isEmpty()) return ids;
    QTest::qWait(200);
  } while (!deadline.hasExpired());
  return {};
}

// Parses the KEY=value lines of --shell output. For example, "WIDTH=1280" stores 1280 under WIDTH.
// Any key that is absent reads as 0, so a failed parse yields an empty rectangle.
QRect WindowGeometry(const QString& windowId) {
  const ToolResult geometry =
      RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
  if (!geometry.ran || geometry.exitCode != 0) return {};
  QMap<QString, int> values;  // lines such as "WIDTH=1280"
  for (const QByteArray& line : geometry.output.split('\n')) {
    const QList<QByteArray> pair = line.trimmed().split('=');
    if (pair.size() == 2) values[QString::fromLatin1(pair[0])] = pair[1].toInt();
  }
  return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
               values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

// Compares whole QRgb values, alpha included. For a size mismatch, every pixel of a counts as
// different, with at least 1: a 300x200 image against a 299x200 one gives 60000, and an empty a
// against a non-empty b still gives 1.
qsizetype CountDifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return qMax<qsizetype>(1, qsizetype(a.width()) * a.height());
  qsizetype different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++different;
  return different;
}

// Works on UCS-4 code points, so a character outside the BMP becomes one reference, not two
// surrogates. Example: é (U+00E9) becomes "&#233;". ASCII, including & and <, is copied unchanged.
QString AsHtmlEntities(const QString& text) {
  QString html;
  for (char32_t ch : text.toUcs4()) {
    if (ch < 0x80)
      html += QChar(static_cast<char16_t>(ch));
    else
      html += QStringLiteral("&#%1;").arg(static_cast<uint>(ch));
  }
  return html;
}

}  // namespace zelvik::test
