#pragma once
// The capture frame: a borderless, always-on-top window whose inside is a hole in its window
// shape, so the screen behind it shows through (the X11 counterpart of a transparent colour key,
// which works without a compositor). Its sizing border, the one-pixel red outline of its client
// rectangle and the handle picture are the only parts drawn; all of it is captured with the
// screen behind.

#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QMenu;
class QAction;

namespace zelvik {

class TCaptureFrame : public QWidget {
  Q_OBJECT

public:
  static constexpr int kBorderWidth = 4;

  explicit TCaptureFrame(QWidget* parent = nullptr);

  QMenu* PictureMenu() const { return pictureMenu_; }
  QLabel* HandlePicture() const { return picture_; }
  // The client rectangle in the frame's coordinates; the red outline runs along its edge.
  QRect ClientRect() const;

signals:
  void savePngRequested();
  void saveJpegRequested();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildPictureMenu();
  void UpdateShape();
  Qt::Edges EdgesAt(const QPoint& position) const;
  void BeginDrag(Qt::Edges edges, const QPoint& globalPosition);
  void ContinueDrag(const QPoint& globalPosition);

  QLabel* picture_ = nullptr;
  QMenu* pictureMenu_ = nullptr;
  // Manual moving and sizing, for window managers (or none) that refuse the system move.
  bool dragging_ = false;
  Qt::Edges dragEdges_;
  QPoint dragStart_;
  QRect geometryAtDragStart_;
};

}  // namespace zelvik
