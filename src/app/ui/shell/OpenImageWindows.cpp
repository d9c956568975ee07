/*
 * Finds the document windows of an MDI workspace and offers those holding Indexed8 images by their
 * bare file name. Subwindows whose widget is not a TPlainImageWindow are skipped. The palette
 * lookup captures the workspace pointer and rescans the windows on every call, so it sees windows
 * opened or closed after it was made; the workspace must outlive the lookup.
 */
#include "app/ui/shell/OpenImageWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

namespace {

// A document without an image never counts as a palette image.
bool HoldsPaletteImage(TPlainImageWindow& window) {
  const TLinearBitmap& image = window.Document().Image();
  return image.HasImage() && image.PixelFormat() == TPixelFormat::Indexed8;
}

}  // namespace

QList<TPlainImageWindow*> DocumentWindows(const QMdiArea& workspace) {
  QList<TPlainImageWindow*> windows;
  for (QMdiSubWindow* sub : workspace.subWindowList())
    if (auto* window = qobject_cast<TPlainImageWindow*>(sub->widget())) windows.append(window);
  return windows;
}

QMdiArea* WorkspaceOf(const QWidget& window) {
  for (QWidget* parent = window.parentWidget(); parent != nullptr; parent = parent->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parent)) return sub->mdiArea();
  return nullptr;
}

QString WindowFileName(TPlainImageWindow& window) {
  return ToQt(std::filesystem::path(window.Document().FileName()).filename().string());
}

QStringList PaletteImageWindowNames(const QMdiArea* workspace) {
  QStringList names;
  if (workspace == nullptr) return names;
  for (TPlainImageWindow* window : DocumentWindows(*workspace))
    if (HoldsPaletteImage(*window)) names.append(WindowFileName(*window));
  return names;
}

TOpenImageLookup PaletteImageLookup(const QMdiArea* workspace) {
  return [workspace](std::string_view name) -> const TLinearBitmap* {
    if (workspace == nullptr) return nullptr;
    for (TPlainImageWindow* window : DocumentWindows(*workspace))
      if (HoldsPaletteImage(*window) && FromQt(WindowFileName(*window)) == name) return &window->Document().Image();
    return nullptr;
  };
}

}  // namespace pixtrel
