/*
 * Implements the modal plot dialog around a TPlotPanel that draws the request's expression. The
 * Min and Max fields are evaluated as expressions with the request's symbol table; every edit
 * passes the range to the panel, flagged invalid if either field fails. Copy and Save both use the
 * panel's rendered Picture. Closing writes each valid field back into the request, and
 * InstallPlotWindow registers the callback that runs one such dialog per plot request.
 */
#include "app/ui/expression/PlotForm.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/QtText.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "expr/ExpressionEval.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {

namespace {

// Field values whose magnitude exceeds this limit are rejected as a range.
constexpr long double kFieldLimit = 1.1e1000L;

QString FieldText(long double value) { return ToQt(FormatDecimals(static_cast<double>(value), 8)); }

// The drawn plot as a 24-bit image for the program's own writers.
TLinearBitmap ColorBitmapOf(const QImage& picture) {
  // After conversion each pixel is three bytes in R, G, B order, and they are copied reversed into
  // the Bgr24 row.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  TLinearBitmap bitmap(rgb.width(), rgb.height(), TPixelFormat::Bgr24);
  for (int32_t y = 0; y < rgb.height(); ++y) {
    const uchar* in = rgb.constScanLine(y);
    uint8_t* out = bitmap.Row(y);
    for (int32_t x = 0; x < rgb.width(); ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  return bitmap;
}

}  // namespace

TPlotForm::TPlotForm(TPlotRequest& request, QWidget* parent)
    : TStyleForm(parent),
      request_(request),
      minEdit_(NamedEdit("MinEdit")),
      maxEdit_(NamedEdit("MaxEdit")),
      panel_(new TPlotPanel(request)) {
  setObjectName("TPlotForm");
  setWindowTitle(tr("Plot of") + " " + ToQt(request.expression));
  minEdit_->setText(FieldText(request.min));
  maxEdit_->setText(FieldText(request.max));
  auto* copy = new QPushButton(tr("&Copy"));
  copy->setObjectName("CopyButton");
  copy->setAutoDefault(false);
  // The clipboard gets a picture rendered at the panel's current size.
  connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setImage(panel_->Picture()); });
  auto* save = new QPushButton(tr("&Save..."));
  save->setObjectName("SaveButton");
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getSaveFileName(this, QString(), "plot.png", "PNG (*.png);;BMP (*.bmp)");
    if (file.isEmpty()) return;
    try {
      // Errors while saving are shown in a message instead of leaving the slot.
      SaveTo(file);
    } catch (const Exception& e) {
      ShowMessage(ToQt(e.Message()), this);
    }
  });
  auto* close = new QPushButton(tr("Close"));
  close->setObjectName("CloseButton");
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* fields = new QHBoxLayout;
  fields->addWidget(new QLabel(tr("Min=")));
  fields->addWidget(minEdit_);
  fields->addWidget(new QLabel(tr("Max=")));
  fields->addWidget(maxEdit_);
  fields->addStretch();
  fields->addWidget(copy);
  fields->addWidget(save);
  fields->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_, 1);
  layout->addLayout(fields);
  connect(minEdit_, &QLineEdit::textChanged, this, &TPlotForm::RangeChanged);
  connect(maxEdit_, &QLineEdit::textChanged, this, &TPlotForm::RangeChanged);
  resize(560, 400);
  // Passes the range from the initial field texts to the panel.
  RangeChanged();
}

// The fields are evaluated like every numeric field; a text that does not evaluate, or lies
// beyond the limits, is no range.
bool TPlotForm::ReadField(const QLineEdit* edit, long double& value) const {
  try {
    // The request's table is used, so symbols defined there can appear in the fields.
    value = EvaluateExpression(FromQt(edit->text()), &request_.table);
  } catch (const Exception&) {
    return false;
  }
  // NaN, infinities and values beyond kFieldLimit count as invalid even when evaluation succeeded.
  return std::isfinite(value) && std::fabs(value) <= kFieldLimit;
}

void TPlotForm::RangeChanged() {
  long double min = 0, max = 0;
  // Max is not read when Min fails, and the range is valid only if both fields are.
  const bool valid = ReadField(minEdit_, min) && ReadField(maxEdit_, max);
  panel_->SetRange(valid, min, max);
}

void TPlotForm::SaveTo(const QString& file) {
  const TLinearBitmap image = ColorBitmapOf(panel_->Picture());
  // BitmapLoaders is called before SaveToFile writes the bitmap to the chosen file.
  BitmapLoaders();
  image.SaveToFile(FromQt(file));
}

// Done runs for both accept and reject, so closing by any path writes the range back. A field that
// does not evaluate leaves its request value as it was.
void TPlotForm::done(int result) {
  long double value = 0;
  if (ReadField(minEdit_, value)) request_.min = value;
  if (ReadField(maxEdit_, value)) request_.max = value;
  TStyleForm::done(result);
}

void InstallPlotWindow(QWidget* parent) {
  // The QPointer turns null if Parent is deleted, and forms opened after that have no parent.
  QPointer<QWidget> owner(parent);
  SetPlotWindow([owner](TPlotRequest& request) {
    // The form lives only during exec, so it refers to the request only while the request is being
    // handled.
    TPlotForm form(request, owner.data());
    form.exec();
  });
}

}  // namespace pixtrel
