/*
 * Builds the print dialog around one QPrinter and one placement. Choosing a destination sets the
 * printer's output format, and ReadMetrics copies the printer's paper and printable rectangles
 * into metrics_. Every change of scale, fit, alignment or drag recomputes placement_ through the
 * print layout functions. ShowPlacement then mirrors the placement into the size box, the centre
 * box and the preview. Printing asks for a copy count, settles the PDF file when that destination
 * is chosen and paints the image once at the placement. Errors are shown and the dialog stays
 * open.
 */
#include "app/ui/dialogs/PrintForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/print/PrintSource.h"
#include "app/ui/dialogs/PrintPagePreview.h"
#include "app/ui/document/BitmapToQImage.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/Startup.h"
#include "app/ui/shell/WaitCursor.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

constexpr int kPdfDestination = 0;  // the first entry; the system's printers follow

QPushButton* AddButton(QHBoxLayout* row, const char* text, const char* hint) {
  auto* button = new QPushButton(text);
  button->setToolTip(hint);
  row->addWidget(button);
  return button;
}

QCheckBox* AddCheck(QHBoxLayout* row, const char* text, const char* hint, bool checked) {
  auto* box = new QCheckBox(text);
  box->setToolTip(hint);
  box->setChecked(checked);
  row->addWidget(box);
  return box;
}

}  // namespace

TPrintForm::TPrintForm(const TLinearBitmap& image, double imageResolution, QWidget* parent)
    : QDialog(parent), image_(image) {
  setWindowTitle("Print");
  placement_.imageResolution = imageResolution;
  // The controls must exist before a destination is chosen, because ChooseDestination and
  // ReadMetrics write to the combo box, the spin box and the preview.
  BuildControls();
  // The system's default printer when there is one, else the PDF file.
  const int defaultIndex = destination_->findText(QPrinterInfo::defaultPrinterName());
  // findText gives -1 when there is no default printer or it isn't listed. Index 0 is the PDF
  // entry, so only a positive index is a printer.
  destination_->setCurrentIndex(defaultIndex > 0 ? defaultIndex : kPdfDestination);
  // Called directly because leaving the index at 0 emits no change signal, and metrics_ would stay
  // unread.
  ChooseDestination(destination_->currentIndex());
  // Centred once the window has its final, maximised size.
  QTimer::singleShot(0, this, [this] { SetScale(placement_.scalePercent); });
}

void TPrintForm::BuildControls() {
  auto* row = new QHBoxLayout;
  QPushButton* print = AddButton(row, "Print", "Print");
  QPushButton* setup = AddButton(row, "Printer setup", "Printer setup");
  QPushButton* abort = AddButton(row, "Abort", "Abort");
  destination_ = new QComboBox;
  destination_->addItem("Print to PDF file");
  destination_->addItems(QPrinterInfo::availablePrinterNames());
  row->addWidget(destination_);
  row->addWidget(new QLabel("Size:"));
  size_ = new QDoubleSpinBox;
  size_->setRange(TPrintPlacement::kMinScale, TPrintPlacement::kMaxScale);
  size_->setSingleStep(10);
  size_->setDecimals(1);
  size_->setSuffix(" %");
  row->addWidget(size_);
  QPushButton* fit = AddButton(row, "Fit", "Fit to page");
  center_ = AddCheck(row, "Center image", "Center image on page", true);
  interpolation_ =
      AddCheck(row, "Software interpolation", "Resize image with bilinear interpolation before print", false);
  colorProfile_ = AddCheck(row, "Use color profile", "Use printer color profile", false);
  row->addStretch();
  preview_ = new TPrintPagePreview;
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(preview_, 1);

  // The alignment actions make up the preview's right-click menu; each lambda captures its own
  // alignment by value.
  preview_->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const auto& entry : {std::pair{"Align left", TPrintAlign::Left}, std::pair{"Align right", TPrintAlign::Right},
                            std::pair{"Align top", TPrintAlign::Top}, std::pair{"Align bottom", TPrintAlign::Bottom}}) {
    auto* action = new QAction(entry.first, preview_);
    const TPrintAlign align = entry.second;
    connect(action, &QAction::triggered, this, [this, align] { Align(align); });
    preview_->addAction(action);
  }
  connect(print, &QPushButton::clicked, this, &TPrintForm::AskCopiesAndPrint);
  connect(setup, &QPushButton::clicked, this, &TPrintForm::PrinterSetup);
  connect(abort, &QPushButton::clicked, this, &QDialog::reject);
  connect(fit, &QPushButton::clicked, this, &TPrintForm::Fit);
  connect(destination_, &QComboBox::currentIndexChanged, this, &TPrintForm::ChooseDestination);
  // While ShowPlacement writes the spin box, showing_ is set and the echoed value is ignored;
  // otherwise each display would rescale the placement again.
  connect(size_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (!showing_) SetScale(value);
  });
  // A user's toggle stores the centring and re-applies the current scale, which recomputes the
  // position under the new rule.
  connect(center_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    placement_.centered = on;
    SetScale(placement_.scalePercent);
  });
  connect(preview_, &TPrintPagePreview::Moved, this, &TPrintForm::MoveTo);
  connect(preview_, &TPrintPagePreview::ScaleDragged, this, &TPrintForm::SetScale);
}

void TPrintForm::ChooseDestination(int index) {
  if (index == kPdfDestination) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
  } else {
    printer_.setOutputFormat(QPrinter::NativeFormat);
    // A printer entry's text is the printer's name as availablePrinterNames listed it.
    printer_.setPrinterName(destination_->itemText(index));
  }
  // A new destination can bring a different page and resolution, so the metrics, and through them
  // the placement, follow.
  ReadMetrics();
}

void TPrintForm::PrinterSetup() {
  QPrintDialog dialog(&printer_, this);
  // Offers printing to a file. If the user picks PDF output there, its file name is kept so that
  // printing does not ask for one again.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  if (dialog.exec() != QDialog::Accepted) return;
  if (printer_.outputFormat() == QPrinter::PdfFormat) pdfFile_ = printer_.outputFileName();
  ReadMetrics();
}

void TPrintForm::SetPdfFile(const QString& fileName) {
  destination_->setCurrentIndex(kPdfDestination);
  pdfFile_ = fileName;
}

void TPrintForm::ReadMetrics() {
  // Both rectangles are in device pixels. The offsets are the printable area's distance from the
  // paper's corner: paper left 0 and printable left 100 give offsetX 100.
  const QRect paper = printer_.paperRect(QPrinter::DevicePixel).toAlignedRect();
  const QRect printable = printer_.pageRect(QPrinter::DevicePixel).toAlignedRect();
  metrics_.dpiX = printer_.logicalDpiX();
  metrics_.dpiY = printer_.logicalDpiY();
  metrics_.offsetX = printable.left() - paper.left();
  metrics_.offsetY = printable.top() - paper.top();
  metrics_.pageWidth = paper.width();
  metrics_.pageHeight = paper.height();
  metrics_.printableWidth = printable.width();
  metrics_.printableHeight = printable.height();
  // Re-applies the current scale so the placement is recomputed against the new page.
  SetScale(placement_.scalePercent);
}

TPrintedSize TPrintForm::Printed() const { return PrintedSize(metrics_, placement_, image_.Width(), image_.Height()); }

void TPrintForm::SetScale(double scalePercent) {
  SetPrintScale(metrics_, placement_, scalePercent, image_.Width(), image_.Height());
  ShowPlacement();
}

void TPrintForm::Fit() {
  FitToPage(metrics_, placement_, image_.Width(), image_.Height());
  ShowPlacement();
}

void TPrintForm::Align(TPrintAlign align) {
  AlignOnPage(metrics_, placement_, Printed(), align);
  ShowPlacement();
}

void TPrintForm::MoveTo(int64_t posX, int64_t posY) {
  placement_.posX = posX;
  placement_.posY = posY;
  // A dragged position is explicit, so it ends centring.
  placement_.centered = false;
  ShowPlacement();
}

void TPrintForm::ShowPlacement() {
  // showing_ brackets only the control updates, so their signals are ignored. The preview is
  // updated after the flag is cleared.
  showing_ = true;
  size_->setValue(placement_.scalePercent);
  center_->setChecked(placement_.centered);
  showing_ = false;
  preview_->SetLayout(metrics_, placement_, Printed());
}

void TPrintForm::keyPressEvent(QKeyEvent* event) {
  // Return and Enter print. Every other key, Esc among them, goes to QDialog's own handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    AskCopiesAndPrint();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc rejects
}

void TPrintForm::AskCopiesAndPrint() {
  bool ok = false;
  // Cancelling this input prints nothing; the count is limited to kMinCopies..kMaxCopies.
  const int copies = QInputDialog::getInt(this, "Print", "Number of copies:", 1, kMinCopies, kMaxCopies, 1, &ok);
  if (!ok) return;
  try {
    // On success the dialog closes. On any exception the title that PaintPage changed is restored
    // and the error is shown, with the dialog left open to try again.
    PrintCopies(copies);
    accept();
  } catch (...) {
    setWindowTitle("Print");
    ShowException(std::current_exception(), "TPrintForm");
  }
}

void TPrintForm::PrintCopies(int copies) {
  if (destination_->currentIndex() == kPdfDestination) {
    // The PDF file is asked for only while none is known; a cancelled file dialog makes
    // PrintCopies return without printing or raising.
    if (pdfFile_.isEmpty())
      pdfFile_ = QFileDialog::getSaveFileName(this, "Print to PDF file", QString(), "PDF (*.pdf)");
    if (pdfFile_.isEmpty()) return;
    printer_.setOutputFileName(pdfFile_);
  }
  printer_.setCopyCount(copies);
  printer_.setDocName(QString(kApplicationTitle) + " Picture");
  // The wait cursor is a scoped object and lasts until the function returns or throws.
  const TWaitCursor wait;
  QPainter painter;
  // When begin fails no job has started, so there is nothing to abort.
  if (!painter.begin(&printer_)) throw Exception("The printer could not start the job");
  PaintPage(painter);
  // A failed end aborts the started job before the failure is raised.
  if (!painter.end()) {
    printer_.abort();
    throw Exception("The print job failed");
  }
  // The title set by PaintPage is put back after a successful job.
  setWindowTitle("Print");
}

void TPrintForm::PaintPage(QPainter& painter) {
  const TPrintedSize printed = Printed();
  setWindowTitle("Preparing image...");
  // Without software interpolation the printer stretches the image itself.
  QImage picture = BitmapToQImage(interpolation_->isChecked() ? ResizedForPrint(image_, printed) : image_);
  setWindowTitle("Printing image...");
  // The painter adds no smoothing of its own, so the pre-resized pixels or the printer's
  // stretching alone decide the result.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The painter's origin is the printable area's corner, which is where the placement counts from.
  painter.drawImage(QRectF(static_cast<double>(placement_.posX), static_cast<double>(placement_.posY),
                           static_cast<double>(printed.width), static_cast<double>(printed.height)),
                    picture);
}

void RunPrintDialog(const TLinearBitmap& image, double imageResolution, QWidget* parent) {
  if (image.Width() <= 0 || image.Height() <= 0) return;
  TPrintForm form(image, imageResolution, parent);
  // The whole screen also where no window manager maximises.
  if (const QScreen* screen = form.screen()) form.setGeometry(screen->availableGeometry());
  // The dialog is maximised so the page preview gets as much room as the screen allows.
  form.setWindowState(Qt::WindowMaximized);
  form.exec();
}

}  // namespace pixtrel
