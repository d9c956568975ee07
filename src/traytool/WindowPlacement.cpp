/*
 * Centres a window on the primary screen's available area; with no primary screen the window stays
 * where it is.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zelvik {

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // For a 282x122 window and an area centred at (960, 520), this moves it to (819, 459).
  window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace zelvik
