#include "support/TrayTestHelpers.h"

#include <QProcess>
#include <QStandardPaths>

namespace zelvik::test {

QString TestDataPath(const QString& relative) {
  return QStringLiteral(PIXTREL_TEST_DATA "/") + relative;
}

QAction* FindMenuAction(const QList<QAction*>& topLevel, const QStringList& path) {
  QList<QAction*> level = topLevel;
  for (int i = 0; i < path.size(); ++i) {
    QAction* found = nullptr;
    for (QAction* action : level)
      if (action->text() == path[i]) found = action;
    if (!found) return nullptr;
    if (i + 1 == path.size()) return found;
    if (!found->menu()) return nullptr;
    level = found->menu()->actions();
  }
  return nullptr;
}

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

qsizetype CountDifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return qMax<qsizetype>(1, qsizetype(a.width()) * a.height());
  qsizetype different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++different;
  return different;
}

QString AsHtmlEntities(const QString& text) {
  QString html;
  for (char32_t ch : text.toUcs4()) {
    if (ch < 0x80) html += QChar(static_cast<char16_t>(ch));
    else html += QStringLiteral("&#%1;").arg(static_cast<uint>(ch));
  }
  return html;
}

}  // namespace zelvik::test
