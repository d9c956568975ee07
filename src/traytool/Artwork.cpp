/*
 * Paints the tray tool's pictures with QPainter at run time: the tray icon, four timer frames, the
 * move handle and a banner that reuses the tray icon. Icons start from a transparent 32-pixel
 * pixmap, so untouched pixels stay see-through.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace zelvik {

namespace {

constexpr int kIconSize = 32;
constexpr int kTimerFrameCount = 4;

QPixmap TransparentPixmap(int width, int height) {
  QPixmap pixmap(width, height);
  // A new QPixmap's content is undefined until it is filled.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

QIcon TrayIconImage() {
  QPixmap pixmap = TransparentPixmap(kIconSize, kIconSize);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(30, 60, 120), 2));
  painter.setBrush(QColor(120, 170, 230));
  // A rounded frame with a red dashed rectangle inside it; the two lines below form an inverted T
  // whose stem meets the frame's bottom edge at y 25.
  painter.drawRoundedRect(QRectF(2, 5, 28, 20), 3, 3);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::red, 2, Qt::DashLine));
  painter.drawRect(QRectF(8, 9, 16, 12));
  painter.setPen(QPen(QColor(30, 60, 120), 2));
  painter.drawLine(QPointF(12, 29), QPointF(20, 29));
  painter.drawLine(QPointF(16, 25), QPointF(16, 29));
  return QIcon(pixmap);
}

QVector<QIcon> TimerIconFrames() {
  QVector<QIcon> frames;
  for (int frame = 0; frame < kTimerFrameCount; ++frame) {
    QPixmap pixmap = TransparentPixmap(kIconSize, kIconSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 90, 0), 2));
    painter.setBrush(QColor(180, 255, 120));
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    // Quarter turns: frame 1 gives 90 degrees, and the hand ends at centre + (9 sin, -9 cos) =
    // (25, 16), pointing right; frame 0 points up to (16, 7).
    const qreal angle = frame * 2 * M_PI / kTimerFrameCount;
    const QPointF centre(16, 16);
    painter.setPen(QPen(Qt::red, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(9 * qSin(angle), -9 * qCos(angle)));
    frames << QIcon(pixmap);
  }
  return frames;
}

QPixmap MoveHandlePicture() {
  QPixmap pixmap(36, 17);
  pixmap.fill(QColor(40, 90, 170));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1.5));
  // A four-way arrow: the handle moves the frame.
  painter.drawLine(QPointF(9, 8.5), QPointF(27, 8.5));
  painter.drawLine(QPointF(18, 2), QPointF(18, 15));
  QPainterPath heads;
  // Four triangles, one at each shaft end, filled in white.
  heads.moveTo(6, 8.5);
  heads.lineTo(10, 5.5);
  heads.lineTo(10, 11.5);
  heads.closeSubpath();
  heads.moveTo(30, 8.5);
  heads.lineTo(26, 5.5);
  heads.lineTo(26, 11.5);
  heads.closeSubpath();
  heads.moveTo(18, 1);
  heads.lineTo(15.5, 4);
  heads.lineTo(20.5, 4);
  heads.closeSubpath();
  heads.moveTo(18, 16);
  heads.lineTo(15.5, 13);
  heads.lineTo(20.5, 13);
  heads.closeSubpath();
  painter.fillPath(heads, Qt::white);
  return pixmap;
}

QPixmap BannerPicture(int width, int height) {
  QPixmap pixmap(width, height);
  // No transparent fill is needed: the gradient covers the whole rect.
  QPainter painter(&pixmap);
  QLinearGradient gradient(0, 0, width, 0);
  gradient.setColorAt(0, QColor(25, 55, 110));
  gradient.setColorAt(1, QColor(90, 160, 220));
  painter.fillRect(pixmap.rect(), gradient);
  // The icon sits 8 pixels in and centred vertically: a height of 40 puts it at y 4 and gives a
  // 20-pixel font, and the text box starts at 48 and stops 8 pixels before the right edge.
  painter.drawPixmap(8, (height - kIconSize) / 2, TrayIconImage().pixmap(kIconSize, kIconSize));
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(height / 2);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(48, 0, width - 56, height), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Notara — Скриншот, заметки и таймер"));
  return pixmap;
}

}  // namespace zelvik
