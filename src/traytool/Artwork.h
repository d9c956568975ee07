#pragma once
// Zelvik's pictures, drawn in code so the program needs no image files beside it.

#include <QIcon>
#include <QPixmap>
#include <QVector>

namespace zelvik {

// The tray icon: a dashed capture rectangle over a screen.
QIcon TrayIconImage();
// The shutdown timer's animated tray icon: a clock whose hand moves frame by frame.
QVector<QIcon> TimerIconFrames();
// The capture frame's handle picture (36 x 17).
QPixmap MoveHandlePicture();
// Notara's banner strip (the width is stretched by the label).
QPixmap BannerPicture(int width, int height);

}  // namespace zelvik
