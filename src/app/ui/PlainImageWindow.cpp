/*
 * Shows a loaded image as a label's pixmap inside a scroll area. The window is titled with the
 * file's name and holds the image as a document tied to the undo list.
 */
#include "app/ui/PlainImageWindow.h"

#include <QFileInfo>
#include <QLabel>

#include "app/ui/BitmapToQImage.h"

namespace pixtrel {

TPlainImageWindow::TPlainImageWindow(TLinearBitmap bitmap, const QString& path, TUndoList& undoList, QWidget* parent)
    : QScrollArea(parent), document_(undoList, std::move(bitmap), path.toStdString()), path_(path), view_(new QLabel) {
  document_.MarkLoaded();
  setObjectName("PlainImageWindow");
  view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWidget(view_);
  setBackgroundRole(QPalette::Dark);
  setWindowTitle(QFileInfo(path).fileName());
  setWindowFilePath(path);
  Refresh();
}

void TPlainImageWindow::Refresh() {
  // image_ keeps the converted QImage as a member. Refresh must run again after the document's
  // image changes, or the view keeps showing the old picture.
  image_ = BitmapToQImage(document_.Image());
  view_->setPixmap(QPixmap::fromImage(image_));
  // Resizing the label to the new pixmap lets the scroll area's range follow the image size.
  view_->adjustSize();
}

}  // namespace pixtrel
