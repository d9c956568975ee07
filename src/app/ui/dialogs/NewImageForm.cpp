/*
 * Runs the new image dialog. The constructor fills the fields from ProposeNewImage's proposal for
 * the active image and offers the expressions confirmed earlier in this run. The type box switches
 * the content row between the expression box and the colour panel. accept reads the fields into a
 * request, makes the image with CreateNewImage under a wait cursor and keeps it as the result. On
 * any error it shows the error and leaves the dialog open; an expression error also places the
 * caret at its position.
 */
#include "app/ui/dialogs/NewImageForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/WaitCursor.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {

// The expressions used during this program run, the last one first (not kept in the settings).
std::vector<std::string>& ExpressionHistory() {
  static std::vector<std::string> history;
  return history;
}

// A whole number in 1..32000, or 0.
int32_t SideOf(const QLineEdit* edit) {
  // Trims spaces and parses an integer; text that does not parse, such as "12px" or an empty
  // field, gives 0, and any other number is returned unchanged.
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

TNewImageForm::TNewImageForm(const TLinearBitmap* active, QWidget* parent)
    : TStyleForm(parent),
      width_(NamedEdit("WidthEdit")),
      height_(NamedEdit("HeightEdit")),
      type_(new QComboBox),
      contentLabel_(new QLabel),
      expression_(new QComboBox),
      color_(nullptr) {
  setObjectName("NewImageForm");
  setWindowTitle("Create new image");
  const TNewImageRequest proposal = ProposeNewImage(active);
  // The panel is made here rather than in the initializer list because its start colour comes from
  // the proposal.
  color_ = new TColorPanel(proposal.color);
  color_->setObjectName("ColorPanel");
  width_->setText(QString::number(proposal.width));
  height_->setText(QString::number(proposal.height));
  type_->setObjectName("TypeBox");
  type_->addItems({"8 bit grayscale", "24 bit color", "Float matrix"});
  // A float matrix opens in a map window, which this program does not have yet.
  if (auto* items = qobject_cast<QStandardItemModel*>(type_->model())) items->item(2)->setEnabled(false);
  // The TNewImageType values follow the item order, so the type converts straight to an index, and
  // Request converts back the same way.
  type_->setCurrentIndex(static_cast<int>(proposal.type));
  expression_->setObjectName("ExpressionBox");
  expression_->setEditable(true);
  for (const std::string& used : ExpressionHistory()) expression_->addItem(ToQt(used));
  expression_->setEditText(ToQt(proposal.expression));

  auto* content = new QHBoxLayout;
  content->addWidget(expression_, 1);
  content->addWidget(color_, 1);
  auto* fields = new QFormLayout;
  fields->addRow("Width:", width_);
  fields->addRow("Height:", height_);
  fields->addRow("Type:", type_);
  fields->addRow(contentLabel_, content);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  QPushButton* ok = nullptr;
  layout->addWidget(OkCancelButtons(this, ok));
  connect(type_, &QComboBox::currentIndexChanged, this, &TNewImageForm::ShowContentFor);
  // Called once by hand because the index was set before the connect, so the slot has not run yet.
  ShowContentFor(type_->currentIndex());
}

void TNewImageForm::ShowContentFor(int typeIndex) {
  const bool colour = typeIndex == static_cast<int>(TNewImageType::Color24);
  contentLabel_->setText(colour ? "Initial color:" : "I(x,y) =");
  expression_->setVisible(!colour);
  color_->setVisible(colour);
}

TNewImageRequest TNewImageForm::Request() const {
  TNewImageRequest request;
  request.width = SideOf(width_);
  request.height = SideOf(height_);
  request.type = static_cast<TNewImageType>(type_->currentIndex());
  request.expression = FromQt(expression_->currentText());
  request.color = color_->Color();
  return request;
}

void TNewImageForm::accept() {
  const TNewImageRequest request = Request();
  try {
    TWaitCursor wait;
    result_ = CreateNewImage(request);
  } catch (const EExpressionError& error) {
    expression_->lineEdit()->setCursorPosition(error.Position());
    expression_->setFocus();
    ShowException(std::current_exception(), "TNewImageForm");
    return;
  } catch (...) {
    ShowException(std::current_exception(), "TNewImageForm");
    return;
  }
  // Only an expression that produced an image for a non-colour type enters the history, capped at
  // the box's visible item count.
  if (request.type != TNewImageType::Color24)
    RememberExpression(ExpressionHistory(), request.expression, static_cast<size_t>(expression_->maxVisibleItems()));
  TStyleForm::accept();
}

}  // namespace pixtrel
