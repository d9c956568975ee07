/*
 * Keeps the eight corner coordinates and the auto-crop flag as the preview controller's nine
 * parameters, so that the controller is the only store of the shape. A drag or press on the big
 * panel, or a typed value, goes through MoveCurrentCorner into the controller, and ShowCurrent
 * then copies the values back into the spin boxes, the four zoom panels and the overlay. The
 * preview filter turns the same parameters into the warp command's values and runs its handler on
 * a copy. It falls back to the original while the shape is invalid. accept checks the corners,
 * lets the base form finish, and only after success records the session's last warp.
 */
#include "app/ui/dialogs/WarpImageForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/dialogs/ScaledImagePanel.h"
#include "app/ui/document/BitmapToQImage.h"
#include "base/Exceptions.h"
#include "processing/geometry/WarpPointsText.h"

namespace pixtrel {

namespace {

constexpr char kClassName[] = "TWarpImageForm";
// The controller's values: x and y of corners 1 to 4, then "auto-crop".
constexpr size_t kAutoCrop = 8;
// Each name is one character plus its terminator; they label the zoom columns and build the "X1:"
// / "Y1:" edit labels.
constexpr char kCornerNames[4][2] = {"1", "2", "3", "4"};

// The last confirmed warp, for the session.
struct TLastWarp {
  int32_t width;
  int32_t height;
  TWarpCorners corners;
};
// A function-local static, so it is created on first use and shared by every warp dialog for the
// rest of the process.
std::optional<TLastWarp>& LastWarp() {
  static std::optional<TLastWarp> last;
  return last;
}

// Reads only params[0] to params[7]: corner i takes x from 2i and y from 2i+1, so params {10, 20,
// ...} give corner 0 = (10, 20); the vector needs at least eight entries.
TWarpCorners CornersOf(const std::vector<double>& params) {
  TWarpCorners corners;
  for (size_t i = 0; i < 4; ++i) corners[i] = {params[2 * i], params[2 * i + 1]};
  return corners;
}

// Starts from the warp command's parameter list and overrides just "points" and "auto-crop", so
// the preview and StoreInto build the command's input the same way.
TParameterValues WarpValues(const std::vector<double>& params) {
  TParameterValues values(CommandRow(TCommandId::Warp).parameters);
  values.SetText("points", WarpCornersText(CornersOf(params)));
  values.SetNumber("auto-crop", params[kAutoCrop]);
  return values;
}

// A shape that cannot be warped shows the original while the user is still placing corners; OK
// refuses it with the message.
TPreviewFilter WarpPreviewFilter() {
  // The stop flag, the fourth argument, is not read; a run of the handler is not interrupted.
  return [](const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
            const std::atomic<bool>&) {
    // Only the image model's Exception is caught here, so any other exception thrown by the check
    // still leaves the filter.
    try {
      CheckWarpCorners(CornersOf(params));
    } catch (const Exception&) {
      dest = original;
      return;
    }
    RunHandlerOnCopy(TCommandId::Warp, WarpValues(params), original, dest);
  };
}

// Nine entries in controller order: x and y of each image corner, starting at that corner's
// position, then auto-crop starting at 0; the wide upper bound leaves the real limit to
// MoveCurrentCorner's clamp.
std::vector<TPreviewParameter> WarpPreviewParameters(int32_t width, int32_t height) {
  std::vector<TPreviewParameter> parameters;
  for (const TPointD& corner : ImageCorners(width, height)) {
    parameters.push_back({"", 0, 1e9, corner.x});
    parameters.push_back({"", 0, 1e9, corner.y});
  }
  parameters.push_back({"", 0, 1, 0});
  return parameters;
}

}  // namespace

TWarpZoomPanel::TWarpZoomPanel(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
  // 75 x 75 screen pixels hold 25 x 25 samples of 3 x 3 pixels each.
  setFixedSize(75, 75);
}

void TWarpZoomPanel::SetCorner(TPointD corner) {
  corner_ = corner;
  update();
}

void TWarpZoomPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int32_t j = 0; j < 25; ++j)
    for (int32_t i = 0; i < 25; ++i) {
      // Sample i lies (i - 12) / 3 image pixels from the corner, so the view spans -4 to +4
      // pixels; for corner.x = 10.4, i = 12 reads x 10 and i = 13 reads 10.73, rounded to 11.
      const long x = std::lround(std::nearbyint((i - 12) / 3.0 + corner_.x));
      const long y = std::lround(std::nearbyint((j - 12) / 3.0 + corner_.y));
      QColor color = Qt::black;
      // The centre sample is painted cyan whatever the image holds there, so it marks the corner's
      // exact spot.
      if (i == 12 && j == 12)
        color = Qt::cyan;
      else if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
        color = image_.pixelColor(int(x), int(y));
      painter.fillRect(i * 3, j * 3, 3, 3, color);
    }
}

void TWarpZoomPanel::mousePressEvent(QMouseEvent*) { emit Clicked(); }

TWarpImageForm::TWarpImageForm(TLinearBitmap& target, QWidget* owner, std::function<void()> refreshOwner)
    : TImageManipulationBaseForm("Warp image", kClassName, WarpPreviewParameters(target.Width(), target.Height()),
                                 WarpPreviewFilter(), false, target, owner, std::move(refreshOwner)),
      width_(target.Width()),
      height_(target.Height()),
      picture_(BitmapToQImage(target)) {  // the original: previews have not started yet
  // The first three rows of the base form are hidden; the corners are edited through the controls
  // that BuildControls adds.
  for (size_t i = 0; i < 3; ++i) HideRow(i);
  // The image corners, or the last warp's corners on an image of its size.
  const std::optional<TLastWarp>& last = LastWarp();
  const TWarpCorners start =
      last && last->width == width_ && last->height == height_ ? last->corners : ImageCorners(width_, height_);
  // The start corners go into the controller before BuildControls, because the auto-crop box and
  // ShowCurrent read the controller's values.
  for (size_t i = 0; i < 4; ++i) {
    Controller().SetParam(2 * i, start[i].x);
    Controller().SetParam(2 * i + 1, start[i].y);
  }
  BuildControls();
  // This call must come after BuildControls: it dereferences the labels, edits, zoom panels and
  // image panel, which are null until they are built.
  SetCurrentCorner(0);
}

void TWarpImageForm::BuildControls() {
  // The image panel goes into row 4 and the corner row into row 5, each across three columns; the
  // buttons are then moved to row 6 so that they stay last.
  auto* grid = static_cast<QGridLayout*>(layout());
  panel_ = new TScaledImagePanel;
  panel_->setObjectName("ImageFrame");
  panel_->setMinimumSize(480, 360);
  panel_->SetImage(picture_);
  panel_->SetOverlay([this](QPainter& painter) { DrawShape(painter); });
  grid->addWidget(panel_, 4, 0, 1, 3);

  auto* corners = new QHBoxLayout;
  for (size_t i = 0; i < 4; ++i) {
    auto* column = new QVBoxLayout;
    labels_[i] = new QLabel(kCornerNames[i]);
    labels_[i]->setAlignment(Qt::AlignCenter);
    zooms_[i] = new TWarpZoomPanel(picture_);
    zooms_[i]->setObjectName(QString("PanelFrame%1").arg(i + 1));
    column->addWidget(labels_[i]);
    column->addWidget(zooms_[i]);
    corners->addLayout(column);
    connect(zooms_[i], &TWarpZoomPanel::Clicked, this, [this, i] { SetCurrentCorner(i); });
  }
  auto* position = new QGridLayout;
  labelX_ = new QLabel;
  labelY_ = new QLabel;
  editX_ = new QDoubleSpinBox;
  editY_ = new QDoubleSpinBox;
  editX_->setObjectName("FloatEditX");
  editY_->setObjectName("FloatEditY");
  for (QDoubleSpinBox* edit : {editX_, editY_}) edit->setDecimals(1);
  // These ranges match MoveCurrentCorner's clamp: an image 640 wide allows x from 0 to 639.
  editX_->setRange(0, width_ - 1);
  editY_->setRange(0, height_ - 1);
  position->addWidget(labelX_, 0, 0);
  position->addWidget(editX_, 0, 1);
  position->addWidget(labelY_, 1, 0);
  position->addWidget(editY_, 1, 1);
  autoCrop_ = new QCheckBox(ParameterLabel(CommandParameter(TCommandId::Warp, "auto-crop")));
  // Parameter 8 is 0 unless something has set it, so the box usually starts unchecked.
  autoCrop_->setChecked(Param(kAutoCrop) != 0);
  position->addWidget(autoCrop_, 2, 0, 1, 2);
  corners->addStretch();
  corners->addLayout(position);
  grid->addLayout(corners, 5, 0, 1, 3);
  auto* buttons = findChild<QDialogButtonBox*>();
  grid->removeWidget(buttons);
  grid->addWidget(buttons, 6, 0, 1, 3);
  buttons->button(QDialogButtonBox::Ok)->setText("&Warp");
  buttons->button(QDialogButtonBox::Ok)->setToolTip("Warp shape into rectangle");

  // ShowCurrent sets both spin boxes, and each setValue fires valueChanged. Without this guard,
  // setting X after a corner switch would call MoveCurrentCorner with the old corner's Y still in
  // editY_, and that Y would overwrite the new corner's Y.
  const auto edited = [this] {
    if (!updating_) MoveCurrentCorner({editX_->value(), editY_->value()});
  };
  connect(editX_, &QDoubleSpinBox::valueChanged, this, edited);
  connect(editY_, &QDoubleSpinBox::valueChanged, this, edited);
  connect(autoCrop_, &QCheckBox::toggled, this, [this](bool on) { Controller().SetParam(kAutoCrop, on ? 1 : 0); });
  // A press takes the nearest corner; dragging moves it.
  connect(panel_, &TScaledImagePanel::Pressed, this, [this](double x, double y, Qt::KeyboardModifiers) {
    // The nearest corner is found by squared distance. The comparison is strict, so on a tie the
    // lower index wins: a press equally far from corners 1 and 3 picks corner 1.
    const TWarpCorners corners = Corners();
    const auto squared = [&](const TPointD& p) { return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y); };
    size_t nearest = 0;
    for (size_t i = 1; i < 4; ++i)
      if (squared(corners[i]) < squared(corners[nearest])) nearest = i;
    SetCurrentCorner(nearest);
    // A press both selects the nearest corner and moves it to the pressed point, so a single click
    // snaps that corner there.
    MoveCurrentCorner({x, y});
  });
  connect(panel_, &TScaledImagePanel::Dragged, this, [this](double x, double y, Qt::KeyboardModifiers) {
    MoveCurrentCorner({x, y});
  });
}

TWarpCorners TWarpImageForm::Corners() const { return CornersOf(Controller().Params()); }

void TWarpImageForm::SetCurrentCorner(size_t index) {
  current_ = index;
  for (size_t i = 0; i < 4; ++i) labels_[i]->setStyleSheet(i == current_ ? "font-weight: bold; color: blue;" : "");
  labelX_->setText(QString("X%1:").arg(kCornerNames[current_]));
  labelY_->setText(QString("Y%1:").arg(kCornerNames[current_]));
  ShowCurrent();
}

void TWarpImageForm::MoveCurrentCorner(TPointD position) {
  // The position is clamped into the image: x = -3 becomes 0, and x = 700 on an image 640 wide
  // becomes 639.
  const double x = std::clamp(position.x, 0.0, width_ - 1.0), y = std::clamp(position.y, 0.0, height_ - 1.0);
  Controller().SetParam(2 * current_, x);
  Controller().SetParam(2 * current_ + 1, y);
  ShowCurrent();
}

// Refreshes all four zoom panels and repaints the big panel; the spin boxes show only the current
// corner.
void TWarpImageForm::ShowCurrent() {
  const TWarpCorners corners = Corners();
  updating_ = true;
  editX_->setValue(corners[current_].x);
  editY_->setValue(corners[current_].y);
  updating_ = false;
  for (size_t i = 0; i < 4; ++i) zooms_[i]->SetCorner(corners[i]);
  panel_->update();
}

void TWarpImageForm::DrawShape(QPainter& painter) const {
  const TWarpCorners corners = Corners();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(192, 192, 192), 1));
  // Three lines join corners 1-2, 2-3 and 3-4; corner 4 is not joined back to corner 1.
  for (size_t i = 0; i < 3; ++i) painter.drawLine(panel_->ToPanel(corners[i]), panel_->ToPanel(corners[i + 1]));
  for (size_t i = 0; i < 4; ++i) {
    // The current corner's cross is cyan and the others are white, matching the bold blue label.
    painter.setPen(QPen(i == current_ ? Qt::cyan : Qt::white, 1));
    DrawCross(painter, panel_->ToPanel(corners[i]), 5);
  }
}

void TWarpImageForm::StoreInto(TParameterValues& values) const {
  // The values pass through WarpValues, the same conversion the preview used, so the command gets
  // the same "points" text the preview was drawn from.
  const TParameterValues warp = WarpValues(Controller().Params());
  values.SetText("points", warp.Text("points"));
  values.SetNumber("auto-crop", warp.Number("auto-crop"));
}

void TWarpImageForm::accept() {
  try {
    // An invalid shape is refused here with its message, before the base form's accept runs.
    CheckWarpCorners(Corners());
  } catch (const Exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
    return;
  }
  TImageManipulationBaseForm::accept();
  if (result() != QDialog::Accepted) return;  // the warp failed: the dialog stays open
  // Stored only after success, so a failed warp never sets the next dialog's starting corners.
  LastWarp() = TLastWarp{width_, height_, Corners()};
  // The preview goes; the command itself runs once more from the values.
  Controller().Cancel();
  RefreshOwner();
}

}  // namespace pixtrel
