#pragma once
// TOpenPictureDialogThread: the open dialog of image files, with a preview panel on the right of
// the file list. Whenever the selection names one existing file, the file is read on the
// preview loader's thread (TImageLoader) while the user keeps browsing; results arrive as queued
// calls and only the newest is shown. A click on the preview shows the image larger.
#include <QFileDialog>
#include <QImage>
#include <memory>

#include "app/openpreview/ImageLoader.h"
#include "image/LinearBitmap.h"

class QLabel;
class QLineEdit;

namespace pixtrel {

class TPreviewBox;

class TOpenPictureDialogThread : public QFileDialog {
  Q_OBJECT
public:
  // load reads one file on the loader's thread; by default the loader registry with the JPEG
  // decoder scaled to about two thirds of the screen.
  explicit TOpenPictureDialogThread(QWidget* parent = nullptr, TPreviewLoad load = {});
  ~TOpenPictureDialogThread() override;

  // Gamma of the preview's reduction; the main window sets the program's.
  float PreviewGamma = 2.2f;

  // What the panel shows, for the owner and for tests.
  QString InfoText() const;
  const QImage& Picture() const { return picture_; }
  QString LoadedFileName() const { return loadedFileName_; }
  // The image at the size it was loaded when the preview is a reduction of it, else empty.
  const TLinearBitmap& FullImage() const { return fullImage_; }
  // Opens the large view of the current preview (what a click on it does); nothing without one.
  void ShowLargeView();

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void AddPreviewPanel();
  void SelectionChanged(const QString& path);
  void ClearPreview(const QString& infoText);
  void PreviewDelivered(const std::shared_ptr<TPreviewResult>& result);

  TPreviewLoad load_;
  std::unique_ptr<TImageLoader> loader_;
  QString requestedPath_;
  QLineEdit* fileNameEdit_ = nullptr;
  QWidget* previewPanel_ = nullptr;
  QLabel* infoLabel_ = nullptr;
  TPreviewBox* previewBox_ = nullptr;
  QImage picture_;
  TLinearBitmap fullImage_;
  QString loadedFileName_;
};

// The main window's Open: starts at path (see StartOpenDialogAt), shows filter, lets several
// existing files be chosen. On OK sets path to the chosen files, one per line.
bool ExecuteOpenPictureDialog(QString& path, const QString& filter, float previewGamma, QWidget* parent);

}  // namespace pixtrel
