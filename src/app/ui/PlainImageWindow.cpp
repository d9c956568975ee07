#include "app/ui/PlainImageWindow.h"

#include <QFileInfo>
#include <QLabel>

namespace pixtrel {

TPlainImageWindow::TPlainImageWindow(const QImage& image, const QString& path, QWidget* parent)
    : QScrollArea(parent), image_(image), path_(path) {
  setObjectName("PlainImageWindow");
  auto* view = new QLabel;
  view->setPixmap(QPixmap::fromImage(image_));
  view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWidget(view);
  setBackgroundRole(QPalette::Dark);
  setWindowTitle(QFileInfo(path).fileName());
  setWindowFilePath(path);
}

}  // namespace pixtrel
