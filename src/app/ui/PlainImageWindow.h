#pragma once
// A plain document window: the image at 100 % in a scrollable area, captioned with the file name.
// It owns the image as a document the operations run on, and shows a copy of it.
#include <QImage>
#include <QScrollArea>

#include "app/operations/BitmapDocument.h"

class QLabel;

namespace pixtrel {

class TPlainImageWindow : public QScrollArea {
  Q_OBJECT

public:
  TPlainImageWindow(TLinearBitmap bitmap, const QString& path, QWidget* parent = nullptr);

  const QString& FilePath() const { return path_; }
  // What the window shows.
  const QImage& Image() const { return image_; }
  TBitmapDocument& Document() { return document_; }
  // Shows the document's image anew (after an operation changed it).
  void Refresh();

private:
  TBitmapDocument document_;
  QImage image_;
  QString path_;
  QLabel* view_;
};

}  // namespace pixtrel
