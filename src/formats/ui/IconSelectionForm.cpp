/*
 * Builds the icon choice dialog in code: a combo box with one line per image, a preview label, a
 * transparent-colour button beside a panel that also opens the colour dialog when clicked, a note,
 * and OK and Cancel. Changing the selection or the colour both lead to ShowSelected, which redraws
 * the preview over the current colour and refreshes the panel. TQtIconChoice runs the form modally
 * and hands back the index and colour only when the user accepts.
 */
#include "formats/ui/IconSelectionForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/document/BitmapToQImage.h"
#include "formats/ico/IconPicture.h"
#include "formats/ui/ColorChoice.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {
// The preview shows at most this much of an image, with a one-pixel margin.
constexpr int32_t kPreviewWidth = 193;
// The preview label is fixed to the canvas size, so these limits also bound the dialog's preview
// area.
constexpr int32_t kPreviewHeight = 73;
}  // namespace

TIconSelectionForm::TIconSelectionForm(const TIconList& icons, TColor transparentColor, QWidget* parent)
    : TStyleForm(parent), icons_(icons), color_(transparentColor & 0xFFFFFF) {
  setWindowTitle(tr("Select icon to import from file"));
  selectBox_ = new QComboBox(this);
  selectBox_->setObjectName("SelectBox");
  panelFrame_ = new QLabel(this);
  panelFrame_->setObjectName("PanelFrame");
  auto* transparentButton = new QPushButton(tr("Transparent color"), this);
  transparentButton->setObjectName("TransparentButton");
  colorPanel_ = new QLabel(this);
  colorPanel_->setObjectName("ColorPanel");
  colorPanel_->setAlignment(Qt::AlignCenter);
  // Lets a click on the colour panel open the colour dialog, just as the button does.
  colorPanel_->installEventFilter(this);
  auto* note = new QLabel(tr("Note that writing of files with multiple icons is not supported."), this);
  note->setObjectName("NoteLabel");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(transparentButton);
  colorRow->addWidget(colorPanel_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(selectBox_);
  layout->addWidget(panelFrame_, 0, Qt::AlignLeft);
  layout->addLayout(colorRow);
  layout->addWidget(note);
  layout->addWidget(buttons);

  // Items are added in list order, so the combo index equals the icon index that SelectedIndex
  // reports.
  for (int32_t i = 0; i < icons.Count(); ++i) selectBox_->addItem(ImageLine(icons.Kind, icons.Item(i)));
  connect(selectBox_, &QComboBox::currentIndexChanged, this, [this] { ShowSelected(); });
  connect(transparentButton, &QPushButton::clicked, this, [this] { ChooseColor(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The first addItem already made index 0 current before the connection existed, so this call may
  // emit nothing. ShowSelected is therefore called directly to draw the first preview.
  selectBox_->setCurrentIndex(0);
  ShowSelected();
}

QString TIconSelectionForm::ImageLine(TIconKind kind, const TIconImage& image) {
  // Kinds other than icon and cursor get an empty name, so their line begins with a space.
  const QString name = kind == TIconKind::Icon ? tr("Icon") : kind == TIconKind::Cursor ? tr("Cursor") : QString();
  return QString("%1 %2 x %3 %4 bit").arg(name).arg(image.Width()).arg(image.Height()).arg(image.BitCount());
}

int32_t TIconSelectionForm::SelectedIndex() const { return selectBox_->currentIndex(); }

void TIconSelectionForm::SetTransparentColor(TColor color) {
  color_ = color & 0xFFFFFF;
  ShowSelected();
}

void TIconSelectionForm::ShowSelected() {
  const int32_t index = SelectedIndex();
  // An empty list leaves the index at -1, and no preview is drawn.
  if (index < 0 || index >= icons_.Count()) return;
  const TIconImage& image = icons_.Item(index);
  // The canvas is the image plus two pixels, clipped to the preview: a 32 x 32 icon gives 34 x 34,
  // while a 256 x 256 one gives 193 x 73.
  TLinearBitmap canvas(std::min(image.Width() + 2, kPreviewWidth), std::min(image.Height() + 2, kPreviewHeight),
                       TPixelFormat::Bgr24);
  // The canvas is filled with the chosen colour before the image is drawn over it.
  canvas.FillColor(color_);
  DrawIconImage(image, 0, 0, canvas);
  panelFrame_->setFixedSize(canvas.Width(), canvas.Height());
  panelFrame_->setPixmap(QPixmap::fromImage(BitmapToQImage(canvas)));
  ShowColorOnPanel(*colorPanel_, color_);
}

void TIconSelectionForm::ChooseColor() {
  TColor color = color_;
  // Cancelling the colour dialog leaves both the colour and the preview as they were.
  if (PickColor(color, this)) SetTransparentColor(color);
}

bool TIconSelectionForm::eventFilter(QObject* watched, QEvent* event) {
  // Only a mouse release on the panel is consumed; every other event goes on to the base form.
  if (watched == colorPanel_ && event->type() == QEvent::MouseButtonRelease) {
    ChooseColor();
    return true;
  }
  return TStyleForm::eventFilter(watched, event);
}

std::optional<int32_t> TQtIconChoice::ChooseIcon(const TIconList& icons, TColor& transparentColor) {
  TIconSelectionForm form(icons, transparentColor);
  // On cancel transparentColor is left as the caller passed it.
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  transparentColor = form.TransparentColor();
  return form.SelectedIndex();
}

}  // namespace pixtrel
