#pragma once
// The logo in the bottom-right corner of the empty workspace. A background thread prepares the
// logo and fades it in from the workspace colour, handing each frame to the GUI thread; the
// workspace paints it as part of its background, under the document windows, so moving a window
// repaints the logo from the same picture without flicker.
#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

#include "image/Color.h"
#include "image/LinearBitmap.h"

class QMdiArea;
class QWidget;

namespace pixtrel {

class TWorkspaceLogo : public QObject {
  Q_OBJECT
public:
  explicit TWorkspaceLogo(QMdiArea* workspace);
  // Stops the fade and waits for its thread.
  ~TWorkspaceLogo() override;

  // Starts preparing and fading in Logo (Bgrx32) on a background thread; once only.
  void Start(TLinearBitmap logo);
  // Replaces the painted logo and repaints the workspace background (the fade's frames arrive
  // here on the GUI thread).
  void SetBackgroundLogo(const QImage& frame);
  // Text drawn at the top left of the workspace; empty for none.
  void SetText(const QString& text);
  // The workspace colour the logo melts into.
  TColor WorkspaceColor() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Fade(TLinearBitmap logo, TColor workspace);
  void RepaintBackground();

  QMdiArea* workspace_;
  QWidget* viewport_;  // the workspace's, whose resizing repaints the background
  QImage logo_;
  QString text_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

// The program's logo (the splash window's star) as a Bgrx32 bitmap.
TLinearBitmap ProgramLogo();

}  // namespace pixtrel
