#pragma once
// A plain document window: the image at 100 % in a scrollable area, captioned with the file name.
// It owns the image as a document the operations run on (recording into the main window's undo
// history), and shows a copy of it.
#include <QImage>
#include <QScrollArea>

#include "app/document/ImageDocument.h"

class QLabel;

namespace pixtrel {

class TPlainImageWindow : public QScrollArea {
  Q_OBJECT

public:
  // Bitmap is what the file Path holds; UndoList must outlive the window.
  TPlainImageWindow(TLinearBitmap bitmap, const QString& path, TUndoList& undoList, QWidget* parent = nullptr);

  const QString& FilePath() const { return path_; }
  // What the window shows.
  const QImage& Image() const { return image_; }
  TImageDocument& Document() { return document_; }
  // Shows the document's image anew (after an operation changed it).
  void Refresh();

private:
  TImageDocument document_;
  QImage image_;
  QString path_;
  QLabel* view_;
};

}  // namespace pixtrel
