#pragma once
// The colour helpers many dialogs share: the system colour dialog and a panel that shows a
// colour with its hexadecimal value. Colour values keep red in their low byte; Qt's QRgb keeps
// blue there, so every crossing goes through the two conversions below.
#include <QRgb>
#include <QString>

#include "image/Color.h"

class QLabel;
class QWidget;

namespace pixtrel {

// The colour value that stands for "no colour".
inline constexpr TColor kColorNone = 0x1FFFFFFF;

// An opaque QRgb of the colour, and back (the alpha of a QRgb is dropped).
QRgb ColorToQRgb(TColor color);
TColor QRgbToColor(QRgb rgb);

// Six hexadecimal digits of the colour in red, green, blue order, e.g. "FF8000".
QString ColorHexText(TColor color);
// Whether text on the colour reads best in black (2 R + 3 G + B above 599) rather than white.
bool ColorWantsBlackText(TColor color);

// Opens the colour dialog on color; true and the new colour in color when the user chose one.
// Qt keeps the dialog's custom colours for the life of the process.
bool PickColor(TColor& color, QWidget* parent);

// Shows color on panel: its own background with its hexadecimal value, or "None" on the
// button-face colour for kColorNone.
void ShowColorOnPanel(QLabel& panel, TColor color);

}  // namespace pixtrel
