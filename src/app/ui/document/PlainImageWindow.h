#pragma once
// A document window: the image in a zoomable view with a selection rectangle, captioned with the
// file name, the scale and the image kind. It owns the image as a document the operations run
// on, and that document's undo history: each window keeps its own undo, redo and Fade, and
// switching windows leaves them alone. The view paints the image directly, without a copy.
#include <QImage>
#include <QMdiArea>
#include <functional>

#include "app/document/ImageDocument.h"
#include "app/document/PaintSession.h"
#include "app/document/UndoList.h"
#include "app/operations/catalogue/CommandEnabling.h"
#include "app/ui/document/ImageViewArea.h"

namespace pixtrel {

class TPlainImageWindow : public TImageViewArea {
  Q_OBJECT

public:
  // Where the window's image comes from: a file, or made here (a paste) and not saved yet.
  enum class TOrigin { File, Created };

  // Bitmap is what the file Path holds (a created image: Path is only its name).
  TPlainImageWindow(TLinearBitmap bitmap, const QString& path, TOrigin origin = TOrigin::File,
                    QWidget* parent = nullptr);
  // An empty document that belongs to the file Path, for the opener to load into; Refresh()
  // shows what it loaded.
  TPlainImageWindow(const QString& path, QWidget* parent = nullptr);

  const QString& FilePath() const { return path_; }
  // A copy of the document's image as Qt shows it.
  QImage Image();
  TImageDocument& Document() { return document_; }
  // Shows the document's image anew (after an operation changed it).
  void Refresh();
  // The document now belongs to another file (after Save as): caption and path follow it.
  void FileNameChanged();
  // The painting tools' session the window hands its mouse to in painting mode (shared by all
  // windows; null: painting does nothing).
  void SetPaintSession(TPaintSession* session) { paintSession_ = session; }
  // Asked whether the window may close; without one it always may.
  void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

signals:
  // A painting tool changed the document: the image (an undo step was recorded) or the
  // selection; or it picked a button colour.
  void Painted();
  void ColorPicked();

protected:
  void closeEvent(QCloseEvent* event) override;
  void PaintingPress(TViewPoint point, Qt::MouseButton button, bool ctrl) override;
  void PaintingMove(TViewPoint point, Qt::MouseButtons buttons) override;
  void PaintingRelease() override;

private:
  void Connect();
  void UpdateCaption();
  // Pressed: the stroke began with this event (the undo commands change).
  void FollowPainting(const TPaintReaction& reaction, bool pressed);

  TUndoList undoList_;  // before the document, which records into it
  TImageDocument document_;
  QString path_;
  std::function<bool()> closeGuard_;
  TPaintSession* paintSession_ = nullptr;
};

// The workspace's active document window, or null.
TPlainImageWindow* ActiveDocumentWindow(const QMdiArea& workspace);
// Runs Command on the workspace's active document window (nothing without one); an error goes
// to the error display.
void RunOnActiveWindow(const QMdiArea& workspace, const std::function<void(TPlainImageWindow&)>& command);
// What the catalogue's enabling rules look at in the workspace.
TWindowState ActiveWindowState(const QMdiArea& workspace);

}  // namespace pixtrel
