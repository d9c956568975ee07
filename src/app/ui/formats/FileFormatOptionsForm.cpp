/*
 * A modal dialog with three tab pages, PNG, JPEG and ICO/CUR, that edits a working copy (sheets_)
 * of the caller's format options. Every control writes its value straight into sheets_, so
 * Sheets() always matches the pages. On the PNG and JPEG pages, Test encodes the window's image
 * with the page's settings and shows the decoded result in that window. The window's own image is
 * set aside in ownImage_ and comes back when the dialog ends. Only done() with Accepted copies
 * sheets_ into the caller's options and applies them.
 */
#include "app/ui/formats/FileFormatOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/document/CompressionTest.h"
#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/OpenImageWindows.h"
#include "app/ui/shell/QtText.h"
#include "formats/ico/ICOLoader.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/png/PNGLoader.h"

namespace pixtrel {

namespace {

// Upper bound of the JPEG size spin box. It fits in an int, so a stored limit is clamped to
// 1..2000000000 before the cast: 0 becomes 1, and 3000000000 becomes 2000000000.
constexpr int32_t kMaxSizeLimitKb = 2000000000;
const char* const kNoAlphaWindows = "<No usable image windows>";

QSlider* NamedSlider(const char* name, int minimum, int maximum, int pageStep, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  slider->setRange(minimum, maximum);
  slider->setPageStep(pageStep);
  return slider;
}

QSpinBox* NamedSpin(const char* name, int minimum, int maximum, int value, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  return spin;
}

TColorPanel* NamedColorPanel(const char* name, TColor color, QWidget* parent) {
  auto* panel = new TColorPanel(color, parent);
  panel->setObjectName(name);
  panel->setToolTip(QObject::tr("Click to change"));
  return panel;
}

}  // namespace

TFileFormatOptionsForm::TFileFormatOptionsForm(TFileFormatOptions& options, TFormatOptionsContext context,
                                               QWidget* parent)
    : TStyleForm(parent), options_(options), sheets_(options), context_(std::move(context)) {
  setWindowTitle(tr("File format options"));
  // sheets_ begins as a copy of options. Its JPEG quality and ICO sheet are then taken from the
  // savers' current options.
  sheets_.jpeg.quality = JPEGOptionsInitialQuality(SaverOptions().jpeg);
  sheets_.ico = ICOOptionsSheetOf(SaverOptions().ico);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("FormatPages");
  pages_->addTab(BuildPNGPage(), "PNG");
  pages_->addTab(BuildJPEGPage(), "JPEG");
  pages_->addTab(BuildICOPage(), "ICO/CUR");
  QPushButton* ok = nullptr;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(OkCancelButtons(this, ok));
}

TFileFormatOptionsForm::~TFileFormatOptionsForm() { RestoreImage(); }

QWidget* TFileFormatOptionsForm::BuildPNGPage() {
  auto* page = new QWidget(this);
  const TPNGOptionsSheet& png = sheets_.png;
  pngQualityLabel_ = new QLabel(page);
  pngQualityLabel_->setObjectName("PNGQualityLabel");
  pngQuality_ = NamedSlider("PNGQualityTrackBar", TPNGOptionsSheet::kLowestQuality, 0, 5, page);
  pngQuality_->setValue(png.qualityPosition);
  pngFilter_ = new QComboBox(page);
  pngFilter_->setObjectName("PNGFilterBox");
  for (std::string_view caption : kPNGFilterCaptions) pngFilter_->addItem(tr(std::string(caption).c_str()));
  pngFilter_->setCurrentIndex(png.filterIndex);
  pngTransparentKey_ = new QCheckBox(tr("T&ransparent color key"), page);
  pngTransparentKey_->setObjectName("PNGTransparentCheckBox");
  pngTransparentKey_->setChecked(png.transparentKey);
  pngTransparentColor_ = NamedColorPanel("PNGTransparentColorButton", png.transparentColor, page);
  pngTransparentIndex_ = NamedSpin("PNGTransparentEdit", 0, 255, png.transparentIndex, page);
  pngAlpha_ = new QCheckBox(tr("&Alpha transparency"), page);
  pngAlpha_->setObjectName("PNGAlphaCheckBox");
  pngAlpha_->setChecked(png.alphaTransparency);
  pngAlphaWindow_ = new QComboBox(page);
  pngAlphaWindow_->setObjectName("AlphaChannelComboBox");
  // With no palette windows the box holds one placeholder entry, so it always has a current text.
  if (context_.paletteWindowNames.isEmpty())
    pngAlphaWindow_->addItem(tr(kNoAlphaWindows));
  else
    pngAlphaWindow_->addItems(context_.paletteWindowNames);
  if (const int index = pngAlphaWindow_->findText(ToQt(png.alphaWindowName)); index >= 0)
    pngAlphaWindow_->setCurrentIndex(index);
  // If the stored name is not among the entries, the sheet takes whatever entry the box shows: the
  // first window or the placeholder.
  sheets_.png.alphaWindowName = FromQt(pngAlphaWindow_->currentText());

  connect(pngQuality_, &QSlider::valueChanged, this, [this](int value) {
    sheets_.png.qualityPosition = value;
    ShowPNGQuality();
  });
  connect(pngFilter_, &QComboBox::currentIndexChanged, this, [this](int index) { sheets_.png.filterIndex = index; });
  // The two kinds of transparency exclude each other.
  connect(pngTransparentKey_, &QCheckBox::toggled, this, [this](bool on) {
    sheets_.png.transparentKey = on;
    // Unchecking the other box fires its toggled(false) handler. That clears its own flag and
    // stops there, because only a true value unchecks anything.
    if (on) pngAlpha_->setChecked(false);
  });
  connect(pngAlpha_, &QCheckBox::toggled, this, [this](bool on) {
    sheets_.png.alphaTransparency = on;
    if (on) pngTransparentKey_->setChecked(false);
  });
  connect(pngTransparentColor_, &TColorPanel::ColorChosen, this,
          [this](TColor color) { sheets_.png.transparentColor = color; });
  connect(pngTransparentIndex_, &QSpinBox::valueChanged, this,
          [this](int value) { sheets_.png.transparentIndex = value; });
  connect(pngAlphaWindow_, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { sheets_.png.alphaWindowName = FromQt(name); });

  auto* keyRow = new QHBoxLayout;
  keyRow->addWidget(pngTransparentKey_);
  keyRow->addWidget(pngTransparentColor_);
  keyRow->addWidget(pngTransparentIndex_);
  keyRow->addStretch();
  auto* alphaRow = new QHBoxLayout;
  alphaRow->addWidget(pngAlpha_);
  alphaRow->addWidget(pngAlphaWindow_, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(pngQualityLabel_);
  layout->addWidget(pngQuality_);
  auto* filterRow = new QFormLayout;
  filterRow->addRow(tr("Filter:"), pngFilter_);
  layout->addLayout(filterRow);
  layout->addLayout(keyRow);
  layout->addLayout(alphaRow);
  layout->addWidget(BuildTestRow("PNG", pngFigures_));
  layout->addStretch();
  ShowPNGQuality();
  return page;
}

QWidget* TFileFormatOptionsForm::BuildJPEGPage() {
  auto* page = new QWidget(this);
  const TJPEGOptionsSheet& jpeg = sheets_.jpeg;
  jpegQualityLabel_ = new QLabel(page);
  jpegQualityLabel_->setObjectName("JPEGQualityLabel");
  jpegQuality_ = NamedSlider("JPEGQualityTrackBar", 1, 100, 10, page);
  jpegQuality_->setValue(jpeg.quality);
  jpegSpecifySize_ = new QCheckBox(tr("&Specify file size:"), page);
  jpegSpecifySize_->setObjectName("JPEGSizeCheckBox");
  jpegSpecifySize_->setChecked(jpeg.specify_size);
  jpegSizeLimit_ = NamedSpin("JPEGSizeLimitEdit", 1, kMaxSizeLimitKb,
                             static_cast<int>(std::clamp<int64_t>(jpeg.size_limit_kb, 1, kMaxSizeLimitKb)), page);
  connect(jpegQuality_, &QSlider::valueChanged, this, [this](int value) {
    sheets_.jpeg.quality = value;
    ShowJPEGQuality();
  });
  connect(jpegSpecifySize_, &QCheckBox::toggled, this, [this](bool on) { sheets_.jpeg.specify_size = on; });
  connect(jpegSizeLimit_, &QSpinBox::valueChanged, this, [this](int value) { sheets_.jpeg.size_limit_kb = value; });

  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(jpegSpecifySize_);
  sizeRow->addWidget(jpegSizeLimit_);
  sizeRow->addWidget(new QLabel("kb", page));
  sizeRow->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(jpegQualityLabel_);
  layout->addWidget(jpegQuality_);
  layout->addLayout(sizeRow);
  layout->addWidget(BuildTestRow("JPG", jpegFigures_));
  layout->addStretch();
  ShowJPEGQuality();
  return page;
}

QWidget* TFileFormatOptionsForm::BuildICOPage() {
  auto* page = new QWidget(this);
  const TICOOptionsSheet& ico = sheets_.ico;
  icoTransparentColor_ = NamedColorPanel("ICOTransparentColorButton", ico.transparentColor, page);
  icoHotSpotX_ = NamedSpin("CursotHotSpotXEdit", 0, TICOOptionsSheet::kMaxHotSpot, ico.hotSpotX, page);
  icoHotSpotY_ = NamedSpin("CursotHotSpotYEdit", 0, TICOOptionsSheet::kMaxHotSpot, ico.hotSpotY, page);
  connect(icoTransparentColor_, &TColorPanel::ColorChosen, this,
          [this](TColor color) { sheets_.ico.transparentColor = color; });
  connect(icoHotSpotX_, &QSpinBox::valueChanged, this, [this](int value) { sheets_.ico.hotSpotX = value; });
  connect(icoHotSpotY_, &QSpinBox::valueChanged, this, [this](int value) { sheets_.ico.hotSpotY = value; });
  auto* layout = new QFormLayout(page);
  layout->addRow(tr("Transparent color:"), icoTransparentColor_);
  layout->addRow(tr("Cursor hot spot X:"), icoHotSpotX_);
  layout->addRow(tr("Cursor hot spot Y:"), icoHotSpotY_);
  return page;
}

// The three labels start with their captions; RunTest replaces them with figures.
QWidget* TFileFormatOptionsForm::BuildTestRow(const char* ext, QLabel* (&figures)[3]) {
  auto* row = new QWidget(this);
  auto* test = new QPushButton(tr("&Test"), row);
  test->setObjectName(QString(ext) + "TestButton");
  // Decided once, when the page is built: Test needs an active image that holds pixel data.
  test->setEnabled(context_.activeImage != nullptr && context_.activeImage->HasImage());
  auto* column = new QVBoxLayout;
  const char* names[3] = {"FileSizeLabel", "RatioLabel", "BitsPerPixelLabel"};
  const char* captions[3] = {"Compressed file size:", "Ratio:", "Bits per pixel:"};
  for (int i = 0; i < 3; ++i) {
    figures[i] = new QLabel(tr(captions[i]), row);
    figures[i]->setObjectName(QString(ext) + names[i]);
    column->addWidget(figures[i]);
  }
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 8, 0, 0);
  layout->addWidget(test, 0, Qt::AlignTop);
  layout->addLayout(column, 1);
  // ext points to a string literal and figures to a member array, so both outlive the connection.
  connect(test, &QPushButton::clicked, this, [this, ext, &figures] { RunTest(ext, figures); });
  return row;
}

// If no tab has this caption nothing changes. If several share it, the last one ends up current.
void TFileFormatOptionsForm::ShowPage(const QString& caption) {
  for (int i = 0; i < pages_->count(); ++i)
    if (pages_->tabText(i) == caption) pages_->setCurrentIndex(i);
}

void TFileFormatOptionsForm::ShowPNGQuality() {
  pngQualityLabel_->setText(ToQt(PNGQualityCaption(sheets_.png.qualityPosition)));
  // The slider runs from kLowestQuality up to 0. The filter choice is enabled only at 0, the
  // rightmost position.
  pngFilter_->setEnabled(sheets_.png.qualityPosition == 0);
}

void TFileFormatOptionsForm::ShowJPEGQuality() {
  jpegQualityLabel_->setText(tr("Image quality:") + " " + QString::number(sheets_.jpeg.quality));
}

void TFileFormatOptionsForm::RunTest(const char* ext, QLabel* (&figures)[3]) {
  // Once a test has run, the window shows a decoded result. Later tests therefore encode the kept
  // original, never a result that was already decoded.
  TLinearBitmap& image = ownImage_ ? *ownImage_ : *context_.activeImage;
  try {
    // The page's settings are tried on a copy: a cancelled dialog must not leave them applied.
    TSaverOptions tried = SaverOptions();
    // Any ext other than "PNG" is treated as JPEG. The PNG options also get the image and the
    // open-window lookup, for the alpha-channel source.
    if (std::string_view(ext) == "PNG")
      ApplyPNGOptions(sheets_.png, tried.png, &image, context_.openImage);
    else
      ApplyJPEGOptions(sheets_.jpeg, tried.jpeg);
    TCompressionTest test = RunCompressionTest(image, ext, tried);
    // The figures compare the encoded byte count with the image that was encoded.
    const TCompressionFigures shown = CompressionFiguresOf(test.bytes, image);
    figures[0]->setText(ToQt(shown.fileSize));
    figures[1]->setText(ToQt(shown.ratio));
    figures[2]->setText(ToQt(shown.bitsPerPixel));
    // Only the first successful test moves the original aside. Later tests just replace what the
    // window shows.
    if (!ownImage_) ownImage_.emplace(std::move(*context_.activeImage));
    *context_.activeImage = std::move(test.decoded);
  } catch (...) {
    // After a failure the figures may be partly updated. The window image is left as it was and
    // not refreshed.
    ShowException(std::current_exception(), "TFileFormatOptionsForm");
    return;
  }
  if (context_.refreshImage) context_.refreshImage();
}

void TFileFormatOptionsForm::RestoreImage() {
  // Restoring is idempotent: once ownImage_ is reset, later calls from done() and the destructor
  // do nothing.
  if (!ownImage_) return;
  *context_.activeImage = std::move(*ownImage_);
  ownImage_.reset();
  if (context_.refreshImage) context_.refreshImage();
}

void TFileFormatOptionsForm::done(int result) {
  // Restoring comes first, whether the dialog is accepted or cancelled, so the window never keeps
  // a test result.
  RestoreImage();
  if (result == QDialog::Accepted) {
    // The options applied are the edited sheets. Those that only Test applied were applied to a
    // copy and never reached the savers.
    options_ = sheets_;
    ApplyAllFileFormatOptions(options_, context_.openImage, SaverOptions());
  }
  TStyleForm::done(result);
}

// With a null window there is no active image and no refresh, so both Test buttons start disabled.
bool RunFileFormatOptionsDialog(TPlainImageWindow* window, QMdiArea* workspace, QWidget* parent) {
  TFormatOptionsContext context;
  if (window != nullptr) {
    context.activeImage = &window->Document().Image();
    context.refreshImage = [window] { window->Refresh(); };
  }
  context.paletteWindowNames = PaletteImageWindowNames(workspace);
  context.openImage = PaletteImageLookup(workspace);
  // The form edits the process-wide FileFormatOptions() directly, but only when the user presses
  // OK.
  TFileFormatOptionsForm form(FileFormatOptions(), std::move(context), parent);
  return form.exec() == QDialog::Accepted;
}

}  // namespace pixtrel
