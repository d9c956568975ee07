/*
 * Builds a modal message box with an optional standard icon, a word-wrapped selectable label no
 * wider than half the primary screen, and a centred row of buttons, each tied to a result code. A
 * click goes through Press, which records the result and closes the dialog with it. Escape or
 * closing the window goes through reject, which records the cancel button's result instead.
 * Result() returns whichever value was recorded last.
 */
#include "app/ui/dialogs/MessageForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/shell/BreakableText.h"
#include "app/ui/shell/QtText.h"

namespace pixtrel {

namespace {
// Custom falls through to SP_CustomBase, but the constructor shows no icon for that type.
QStyle::StandardPixmap IconOf(TMessageType type) {
  switch (type) {
    case TMessageType::Warning: return QStyle::SP_MessageBoxWarning;
    case TMessageType::Error: return QStyle::SP_MessageBoxCritical;
    case TMessageType::Information: return QStyle::SP_MessageBoxInformation;
    case TMessageType::Confirmation: return QStyle::SP_MessageBoxQuestion;
    case TMessageType::Custom: break;
  }
  return QStyle::SP_CustomBase;
}

// Splits the text on runs of whitespace and measures each word; empty text gives 0.
int WidestWord(const QString& text, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
    widest = std::max(widest, metrics.horizontalAdvance(word));
  return widest;
}

// Dialog units: 50 wide, 4 apart, from the average character width of the dialog font.
int DialogUnitsX(const QWidget* widget, int units) { return units * widget->fontMetrics().averageCharWidth() / 4; }
}  // namespace

// result_ starts as the cancel result, so a dialog closed without a press reports that. A
// cancel_index of -1 falls back to mrCancel, and a non-negative one must index layout.buttons.
TMessageForm::TMessageForm(const QString& text, TMessageType type, const TButtonLayout& layout, QWidget* parent)
    : TStyleForm(parent),
      cancelResult_(layout.cancel_index >= 0 ? layout.buttons[layout.cancel_index].result : mrCancel),
      result_(cancelResult_) {
  setObjectName("MessageForm");
  setWindowTitle(ToQt(MessageTypeCaption(type, FromQt(QApplication::applicationDisplayName()))));
  auto* top = new QHBoxLayout;
  if (type != TMessageType::Custom) {
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(IconOf(type)).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
  }
  auto* label = new QLabel(text);
  label->setObjectName("MessageText");
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    // The limit is half the primary screen's available width; without a screen the label gets no
    // width limit and no break opportunities.
    label->setMaximumWidth(screen->availableGeometry().width() / 2);
    // A word wider than the label (a long path or name) would be cut: it gets places to break.
    if (WidestWord(text, label->fontMetrics()) > label->maximumWidth())
      label->setText(ToQt(WithBreakOpportunities(FromQt(text))));
  }
  top->addWidget(label, 1);

  auto* row = new QHBoxLayout;
  // With an average character width of 8 pixels, 4 units give 8 pixels of spacing and 50 units a
  // minimum button width of 100.
  row->setSpacing(DialogUnitsX(this, 4));
  row->addStretch();
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    auto* button = new QPushButton(ToQt(layout.buttons[i].caption));
    button->setMinimumWidth(std::max(DialogUnitsX(this, 50), button->sizeHint().width()));
    // Focus alone does not make a button the default, so only the default_index button answers
    // Enter.
    button->setAutoDefault(false);
    const int result = layout.buttons[i].result;
    connect(button, &QPushButton::clicked, this, [this, result] { Press(result); });
    if (static_cast<int>(i) == layout.default_index) {
      button->setDefault(true);
      button->setFocus();
    }
    buttons_.push_back(button);
    row->addWidget(button);
  }
  row->addStretch();
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(row);
}

void TMessageForm::Press(int result) {
  if (result == mrHelp) return;  // the program has no help viewer yet; the dialog stays
  result_ = result;
  done(result);
}

void TMessageForm::reject() {
  result_ = cancelResult_;
  QDialog::reject();
}

}  // namespace pixtrel
