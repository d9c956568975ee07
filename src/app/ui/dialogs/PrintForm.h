#pragma once
// "Print": a full-window dialog that shows the chosen printer's page with the image on it and lets
// the user scale, move and align the image before printing copies. The destinations are the
// system's printers and "Print to PDF file". Esc closes, Enter prints.
#include <QDialog>
#include <QImage>
#include <QPrinter>

#include "app/print/PrintLayout.h"
#include "image/LinearBitmap.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace pixtrel {

class TPrintPagePreview;

class TPrintForm : public QDialog {
  Q_OBJECT

public:
  // Image must outlive the dialog. ImageResolution: pixels per inch, 0 for one printer pixel per
  // image pixel.
  TPrintForm(const TLinearBitmap& image, double imageResolution, QWidget* parent = nullptr);

  // Chooses "Print to PDF file" with the file to write (no file dialog is asked then).
  void SetPdfFile(const QString& fileName);
  // Prints Copies copies at the current placement; raises Exception on failure.
  void PrintCopies(int copies);

  const TPrintPlacement& Placement() const { return placement_; }
  const TPrinterMetrics& Metrics() const { return metrics_; }
  QDoubleSpinBox* SizeEdit() const { return size_; }
  QCheckBox* CenterBox() const { return center_; }
  QCheckBox* InterpolationBox() const { return interpolation_; }
  TPrintPagePreview* Preview() const { return preview_; }
  void Fit();
  void Align(TPrintAlign align);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildControls();
  void ChooseDestination(int index);
  void PrinterSetup();
  void ReadMetrics();
  void SetScale(double scalePercent);
  void MoveTo(int64_t posX, int64_t posY);
  void ShowPlacement();
  TPrintedSize Printed() const;
  void AskCopiesAndPrint();
  void PaintPage(QPainter& painter);

  const TLinearBitmap& image_;
  QPrinter printer_{QPrinter::HighResolution};
  QString pdfFile_;
  TPrinterMetrics metrics_;
  TPrintPlacement placement_;
  QComboBox* destination_;
  QDoubleSpinBox* size_;
  QCheckBox* center_;
  QCheckBox* interpolation_;
  QCheckBox* colorProfile_;
  TPrintPagePreview* preview_;
  bool showing_ = false;  // guards the controls' signals while they are set from the placement
};

// Runs the dialog for the image; an empty image prints nothing.
void RunPrintDialog(const TLinearBitmap& image, double imageResolution, QWidget* parent);

}  // namespace pixtrel
