#include "app/ui/document/DocumentPlacement.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

#include "app/ui/document/PlainImageWindow.h"
#include "app/view/FitToWindow.h"
#include "app/view/WindowPlacement.h"

namespace pixtrel {

namespace {

// What the window's frame and title bar add to its view, plus one pixel (so that the view
// needs no scroll bar); nothing for a maximised window.
QSize FrameExtra(QMdiSubWindow& sub, const TPlainImageWindow& window) {
  if (sub.isMaximized()) return {0, 0};
  if (sub.layout() != nullptr) sub.layout()->activate();
  const QSize view = window.ViewportSizeWithoutScrollBars();
  return {sub.width() - view.width() + 1, sub.height() - view.height() + 1};
}

// One title bar's height: each window of a cascade leaves the title of the one before visible.
int32_t CascadeStep(const QMdiSubWindow& sub) {
  QStyleOptionTitleBar options;
  options.initFrom(&sub);
  return std::max(1, sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, &options, &sub));
}

QSize AreaSize(const QMdiArea& workspace) {
  return {std::max(1, workspace.viewport()->width()), std::max(1, workspace.viewport()->height())};
}

// The smallest size the workspace lets a document window take.
QRect WithMinimumSize(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, std::max(width, 120), std::max(height, 80)};
}

// The fit of the window's image into the workspace with the window's top-left corner at Wished.
void FitAt(QMdiArea& workspace, QMdiSubWindow& sub, TPlainImageWindow& window, QPoint wished) {
  const TLinearBitmap& image = window.Document().Image();
  const QSize area = AreaSize(workspace);
  const QSize extra = FrameExtra(sub, window);
  const TFitResult fit = FitToWindow({image.Width(), image.Height(), area.width(), area.height(), extra.width(),
                                      extra.height(), wished.x(), wished.y()});
  window.SetZoom(fit.zoom);
  if (!sub.isMaximized())
    sub.setGeometry(WithMinimumSize(fit.windowLeft, fit.windowTop, fit.windowWidth, fit.windowHeight));
}

// Gives the window Size at Wished, moved towards the area's top-left as far as it takes to end
// inside the area.
void PlaceSized(QSize area, QMdiSubWindow& sub, QSize size, QPoint wished) {
  const TWindowRect placed =
      PlaceInArea({wished.x(), wished.y(), size.width(), size.height()}, area.width(), area.height());
  sub.setGeometry(WithMinimumSize(placed.left, placed.top, placed.width, placed.height));
}

}  // namespace

void PlaceNewDocumentWindow(QMdiArea& workspace, QMdiSubWindow& sub, TPlainImageWindow& window) {
  const int32_t index = static_cast<int32_t>(workspace.subWindowList(QMdiArea::CreationOrder).indexOf(&sub));
  const int32_t offset = CascadeOffset(std::max(0, index), CascadeStep(sub), AreaSize(workspace).height());
  FitAt(workspace, sub, window, {offset, offset});
}

void FitDocumentWindow(QMdiArea& workspace, QMdiSubWindow& sub, TPlainImageWindow& window) {
  FitAt(workspace, sub, window, sub.pos());
}

void AutoSizeDocumentWindow(QMdiArea& workspace, QMdiSubWindow& sub, TPlainImageWindow& window) {
  if (sub.isMaximized() || sub.isMinimized()) return;
  PlaceSized(AreaSize(workspace), sub, FrameExtra(sub, window) + window.ViewSize(), sub.pos());
}

void CascadeDocumentWindows(QMdiArea& workspace) {
  const QSize area = AreaSize(workspace);
  int32_t index = 0;
  for (QMdiSubWindow* sub : workspace.subWindowList(QMdiArea::CreationOrder)) {
    if (sub->isMinimized()) continue;
    if (sub->isMaximized()) sub->showNormal();
    QSize size = sub->size();
    if (auto* window = qobject_cast<TPlainImageWindow*>(sub->widget()))
      size = FrameExtra(*sub, *window) + window->ViewSize();
    const int32_t offset = CascadeOffset(index++, CascadeStep(*sub), area.height());
    PlaceSized(area, *sub, size, {offset, offset});
    sub->raise();
  }
}

}  // namespace pixtrel
