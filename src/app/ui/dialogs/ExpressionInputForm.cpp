/*
 * Builds the expression prompt from the history, whose texts fill an editable combo box with the
 * first one selected, and an error label under it. Accept runs the check before closing the
 * dialog. A failed check keeps the dialog open, shows the message and moves the caret to the
 * error. Any edit of the text clears the message.
 */
#include "app/ui/dialogs/ExpressionInputForm.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/shell/QtText.h"
#include "base/Exceptions.h"

namespace pixtrel {

namespace {
constexpr int kFormulaWidth = 300;
}

TExpressionInputForm::TExpressionInputForm(const QString& caption, const QString& prompt,
                                           const TExpressionHistory& history, TCheck check, QWidget* parent)
    : TStyleForm(parent), formulas_(new QComboBox), error_(new QLabel), check_(std::move(check)) {
  setObjectName("ExpressionInputForm");
  setWindowTitle(caption);
  formulas_->setObjectName("FormulaBox");
  formulas_->setEditable(true);
  // With NoInsert, a typed text is not added to the list, so the history shown stays as it was
  // given.
  formulas_->setInsertPolicy(QComboBox::NoInsert);
  formulas_->setMinimumWidth(kFormulaWidth);
  for (const std::string& text : history.Texts()) formulas_->addItem(ToQt(text));
  formulas_->setCurrentIndex(0);
  formulas_->lineEdit()->selectAll();
  auto* label = new QLabel(prompt);
  label->setObjectName("PromptLabel");
  label->setBuddy(formulas_);
  error_->setObjectName("ErrorLabel");
  error_->setStyleSheet("color: red");
  error_->setWordWrap(true);
  QPushButton* ok = nullptr;
  QDialogButtonBox* buttons = OkCancelButtons(this, ok);
  connect(formulas_, &QComboBox::editTextChanged, error_, &QLabel::clear);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(formulas_);
  layout->addWidget(error_);
  layout->addWidget(buttons);
}

std::string TExpressionInputForm::Text() const { return FromQt(formulas_->currentText()); }

void TExpressionInputForm::accept() {
  try {
    if (check_) check_(Text());
  } catch (const EExpressionError& e) {
    error_->setText(ToQt(e.Message()));
    // Positions count bytes from 1 and may point one past the end; the caret goes just before
    // the character the error names.
    const std::string text = Text();
    // Converts the error position to a byte count before the error. A position of 1 or less gives
    // 0 bytes. Position 5 in "ab" gives min(4, 2) = 2, which is the end of the text.
    const size_t bytes = std::min(static_cast<size_t>(std::max(0, e.Position() - 1)), text.size());
    formulas_->lineEdit()->setFocus();
    // The cursor counts UTF-16 characters, not bytes, so the byte prefix is decoded first. For
    // "é+" with the error at position 3, the 2 bytes before it decode to 1 character.
    formulas_->lineEdit()->setCursorPosition(static_cast<int>(QString::fromUtf8(text.data(), bytes).size()));
    return;
  }
  TStyleForm::accept();
}

}  // namespace pixtrel
