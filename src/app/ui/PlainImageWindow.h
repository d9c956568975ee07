#pragma once
// A document window: the image in a zoomable view with a selection rectangle, captioned with the
// file name, the scale and the image kind. It owns the image as a document the operations run
// on; the view paints it directly, without a copy.
#include <QImage>

#include "app/operations/BitmapDocument.h"
#include "app/ui/ImageViewArea.h"

namespace pixtrel {

class TPlainImageWindow : public TImageViewArea {
  Q_OBJECT

public:
  TPlainImageWindow(TLinearBitmap bitmap, const QString& path, QWidget* parent = nullptr);

  const QString& FilePath() const { return path_; }
  // A copy of the document's image as Qt shows it.
  QImage Image();
  TBitmapDocument& Document() { return document_; }
  // Shows the document's image anew (after an operation changed it).
  void Refresh();

private:
  void UpdateCaption();

  TBitmapDocument document_;
  QString path_;
};

}  // namespace pixtrel
