#include "app/ui/formats/OpenPictureDialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "app/openpreview/PreviewFileLoad.h"
#include "app/openpreview/PreviewFit.h"
#include "app/openpreview/PreviewText.h"
#include "app/translation/ResourceStrings.h"
#include "app/ui/document/BitmapToQImage.h"
#include "app/ui/formats/FileDialogs.h"
#include "app/ui/formats/PreviewFrameForm.h"
#include "app/ui/shell/QtText.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

// Paints the preview picture at its top left corner; a click on a picture opens the large view.
class TPreviewBox : public QWidget {
public:
  TPreviewBox(TOpenPictureDialogThread* dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("PreviewBox");
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (dialog_->Picture().isNull()) return;
    QPainter(this).drawImage(QPoint(0, 0), dialog_->Picture());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) dialog_->ShowLargeView();
  }

private:
  TOpenPictureDialogThread* dialog_;
};

namespace {

TPreviewLoad ScreenSizedRegistryLoad() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen != nullptr ? screen->size() : QSize(1024, 768);
  const TPreviewLimits limits = ScreenPreviewLimits(size.width(), size.height());
  return [limits](const std::string& fileName) { return LoadPreviewImage(fileName, limits); };
}

}  // namespace

TOpenPictureDialogThread::TOpenPictureDialogThread(QWidget* parent, TPreviewLoad load)
    : QFileDialog(parent), load_(load ? std::move(load) : ScreenSizedRegistryLoad()) {
  BitmapLoaders();  // the registry is filled here, on the main thread, before the first preview
  setObjectName("OpenPictureDialog");
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFiles);
  setOption(QFileDialog::DontUseNativeDialog);  // a native dialog takes no preview panel
  setSizeGripEnabled(true);
  AddPreviewPanel();
  fileNameEdit_ = findChild<QLineEdit*>("fileNameEdit");
  // The list's current file and the name box both name the selection; the later one counts.
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { SelectionChanged(path); });
  if (fileNameEdit_ != nullptr) {
    connect(fileNameEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
      SelectionChanged(text.isEmpty() || text.contains('"') ? QString() : directory().absoluteFilePath(text));
    });
  }
}

TOpenPictureDialogThread::~TOpenPictureDialogThread() = default;

void TOpenPictureDialogThread::AddPreviewPanel() {
  previewPanel_ = new QWidget(this);
  previewPanel_->setObjectName("PreviewPanel");
  previewPanel_->setMinimumSize(200, 169);
  auto* column = new QVBoxLayout(previewPanel_);
  column->setContentsMargins(6, 6, 6, 6);
  column->setSpacing(0);
  infoLabel_ = new QLabel(previewPanel_);
  infoLabel_->setObjectName("InfoLabel");
  infoLabel_->setFixedHeight(23);
  infoLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(infoLabel_);
  previewBox_ = new TPreviewBox(this, previewPanel_);
  column->addWidget(previewBox_, 1);
  // Beside the dialog's own controls, 4 pixels lower than their top.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    previewPanel_->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(previewPanel_, 0, grid->columnCount(), grid->rowCount(), 1);
  }
}

QString TOpenPictureDialogThread::InfoText() const { return infoLabel_->text(); }

void TOpenPictureDialogThread::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  ClearPreview(QString());
  if (!loader_) {
    loader_ = std::make_unique<TImageLoader>(load_, [this](std::shared_ptr<TPreviewResult> result) {
      // On the loader's thread: post, never wait. A dialog deleted meanwhile drops the call.
      QMetaObject::invokeMethod(
          this, [this, result] { PreviewDelivered(result); }, Qt::QueuedConnection);
    });
  }
  SelectionChanged(selectedFiles().value(0));
}

void TOpenPictureDialogThread::done(int result) {
  // Waits for a load under way; results still queued find no loader and are dropped.
  loader_.reset();
  requestedPath_.clear();
  QFileDialog::done(result);
}

void TOpenPictureDialogThread::SelectionChanged(const QString& path) {
  if (!loader_) return;
  const int64_t count = SelectedFileCount(FromQt(fileNameEdit_ != nullptr ? fileNameEdit_->text() : path));
  const QFileInfo info(path);
  if (count < 2 && !path.isEmpty() && info.isFile() && info.isReadable()) {
    if (path == requestedPath_) return;  // the list and the name box report the same choice
    requestedPath_ = path;
    loader_->Request(FromQt(path));
    infoLabel_->setText(ToQt(LoadResString(TResId::SLoading)));  // a translation may replace it
    return;
  }
  loader_->CancelRequest();
  requestedPath_.clear();
  ClearPreview(ToQt(FilesSelectedText(count)));
}

void TOpenPictureDialogThread::ClearPreview(const QString& infoText) {
  infoLabel_->setText(infoText);
  infoLabel_->setToolTip(QString());
  picture_ = QImage();
  fullImage_.Release();
  previewBox_->unsetCursor();
  previewBox_->update();
}

void TOpenPictureDialogThread::PreviewDelivered(const std::shared_ptr<TPreviewResult>& result) {
  if (!loader_ || !loader_->IsCurrent(*result)) return;  // overtaken on the way
  fullImage_.Release();
  TLinearBitmap& bitmap = result->Bitmap;
  if (bitmap.HasImage()) {
    try {
      FitPreview(bitmap, fullImage_, previewBox_->width(), previewBox_->height(), PreviewGamma);
    } catch (const std::exception& error) {
      // A reduction that fails (out of memory) leaves no picture: shown as a failed load.
      bitmap.Release();
      fullImage_.Release();
      result->ErrorText = error.what();
    }
  }
  if (bitmap.HasImage()) {
    loadedFileName_ = ToQt(result->FileName);
    infoLabel_->setText(ToQt(PreviewDescription(result->FullWidth, result->FullHeight)));
    infoLabel_->setToolTip(QString());
    picture_ = BitmapToQImage(bitmap);
    previewBox_->setCursor(Qt::PointingHandCursor);
  } else {
    infoLabel_->setText(kPreviewNotAvailable);
    infoLabel_->setToolTip(ToQt(result->ErrorText));
    picture_ = QImage();
    previewBox_->unsetCursor();
  }
  previewBox_->update();
}

void TOpenPictureDialogThread::ShowLargeView() {
  if (picture_.isNull()) return;
  const QImage image = fullImage_.HasImage() ? BitmapToQImage(fullImage_) : picture_;
  TFormFrame frame(image, loadedFileName_, this);
  frame.exec();
}

bool ExecuteOpenPictureDialog(QString& path, const QString& filter, float previewGamma, QWidget* parent) {
  TOpenPictureDialogThread dialog(parent);
  dialog.PreviewGamma = previewGamma;
  dialog.setNameFilters(ToNameFilters(filter));
  StartOpenDialogAt(dialog, path);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().join('\n');
  return true;
}

}  // namespace pixtrel
