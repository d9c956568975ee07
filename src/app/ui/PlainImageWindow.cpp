#include "app/ui/PlainImageWindow.h"

#include <QFileInfo>
#include <QLabel>

#include "app/ui/BitmapToQImage.h"

namespace pixtrel {

TPlainImageWindow::TPlainImageWindow(TLinearBitmap bitmap, const QString& path, QWidget* parent)
    : QScrollArea(parent), document_(std::move(bitmap)), path_(path), view_(new QLabel) {
  setObjectName("PlainImageWindow");
  view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWidget(view_);
  setBackgroundRole(QPalette::Dark);
  setWindowTitle(QFileInfo(path).fileName());
  setWindowFilePath(path);
  Refresh();
}

void TPlainImageWindow::Refresh() {
  image_ = BitmapToQImage(document_.Image());
  view_->setPixmap(QPixmap::fromImage(image_));
  view_->adjustSize();
}

}  // namespace pixtrel
