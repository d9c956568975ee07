#pragma once
// A plain document window: the image at 100 % in a scrollable area, captioned with the file name.
#include <QImage>
#include <QScrollArea>

namespace pixtrel {

class TPlainImageWindow : public QScrollArea {
  Q_OBJECT
public:
  TPlainImageWindow(const QImage& image, const QString& path, QWidget* parent = nullptr);
  const QString& FilePath() const { return path_; }
  const QImage& Image() const { return image_; }

private:
  QImage image_;
  QString path_;
};

}  // namespace pixtrel
