/*
 * Converts between the program's colour values and Qt's QRgb, and uses these conversions to run
 * the system colour dialog and to paint a label as a colour swatch with readable text on it.
 */
#include "formats/ui/ColorChoice.h"

#include <QColorDialog>
#include <QLabel>

namespace pixtrel {

QRgb ColorToQRgb(TColor color) { return qRgb(RedOf(color), GreenOf(color), BlueOf(color)); }

TColor QRgbToColor(QRgb rgb) {
  return MakeColor(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                   static_cast<uint8_t>(qBlue(rgb)));
}

QString ColorHexText(TColor color) {
  // The mask keeps only the 24 colour bits, so any flag bits above them never appear in the six
  // digits.
  return QString::asprintf("%06X", static_cast<unsigned>(ColorToBgr(color) & 0xFFFFFF));
}

// Green counts most: yellow (255, 255, 0) scores 1275 and gets black text, while pure blue scores
// 255 and gets white.
bool ColorWantsBlackText(TColor color) { return 2 * RedOf(color) + 3 * GreenOf(color) + BlueOf(color) > 599; }

bool PickColor(TColor& color, QWidget* parent) {
  const QColor chosen = QColorDialog::getColor(QColor::fromRgb(ColorToQRgb(color)), parent);
  // On cancel the dialog returns an invalid colour, and color is left unchanged.
  if (!chosen.isValid()) return false;
  color = QRgbToColor(chosen.rgb());
  return true;
}

void ShowColorOnPanel(QLabel& panel, TColor color) {
  panel.setAutoFillBackground(true);
  QPalette colors = panel.palette();
  if (color == kColorNone) {
    // "None" borrows the button face and the normal text colour instead of a swatch.
    colors.setColor(QPalette::Window, colors.color(QPalette::Button));
    colors.setColor(QPalette::WindowText, colors.color(QPalette::Text));
    panel.setText(QObject::tr("None"));
  } else {
    colors.setColor(QPalette::Window, QColor::fromRgb(ColorToQRgb(color)));
    colors.setColor(QPalette::WindowText, ColorWantsBlackText(color) ? Qt::black : Qt::white);
    panel.setText(ColorHexText(color));
  }
  panel.setPalette(colors);
}

}  // namespace pixtrel
