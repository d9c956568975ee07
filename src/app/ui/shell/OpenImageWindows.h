#pragma once
// The document windows of the workspace as other dialogs offer them: by file name without
// folder, filtered by what their image must be.
#include <QList>
#include <QStringList>
#include <functional>

#include "app/document/FileFormatOptions.h"

class QMdiArea;
class QWidget;

namespace pixtrel {

class TPlainImageWindow;

// Every document window of the workspace, in the workspace's order.
QList<TPlainImageWindow*> DocumentWindows(const QMdiArea& workspace);
// The workspace the window lives in, or null.
QMdiArea* WorkspaceOf(const QWidget& window);
// The file name of the window's document without its folder.
QString WindowFileName(TPlainImageWindow& window);

// Windows whose image is Indexed8: the candidates for a PNG alpha channel.
QStringList PaletteImageWindowNames(const QMdiArea* workspace);
// Looks up the Indexed8 image of the window with that file name (null without a workspace).
TOpenImageLookup PaletteImageLookup(const QMdiArea* workspace);

}  // namespace pixtrel
