#pragma once
// Small helpers shared by Zelvik's tests.

#include <QAction>
#include <QByteArray>
#include <QImage>
#include <QMenu>
#include <QRect>
#include <QString>
#include <QStringList>

namespace zelvik::test {

QString TestDataPath(const QString& relative);

// The action reached through the captions, e.g. {"Инструменты", "Графика", "Pixtrel"}; null when
// a caption is missing.
QAction* FindMenuAction(const QList<QAction*>& topLevel, const QStringList& path);

// Runs a program to its end; the standard output, or nothing when it is missing or fails.
struct ToolResult {
  bool ran = false;
  int exitCode = -1;
  QByteArray output;
};
ToolResult RunTool(const QString& program, const QStringList& arguments);

// The ids of the visible X windows whose title matches nameRegex and, when processId is not 0,
// that belong to that process, as xdotool finds them. Polls until one shows or waitMs has passed;
// empty when none shows or xdotool is missing.
QStringList WaitForVisibleWindows(const QString& nameRegex, qint64 processId, int waitMs);
// A window's place and size on the screen, as xdotool reports it; empty when unknown.
QRect WindowGeometry(const QString& windowId);

// How many pixels differ in colour (images of different sizes differ everywhere). Only pixel
// values count: the colour space a PNG file declares does not.
qsizetype CountDifferentPixels(const QImage& a, const QImage& b);

// The text as HTML decimal character references, the way unrtf writes non-ASCII text.
QString AsHtmlEntities(const QString& text);

}  // namespace zelvik::test
