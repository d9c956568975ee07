/*
 * Runs the menu search window and its two entry points. The constructor builds the searchable
 * index once from the menu bar; every change of the search text refills the result list from that
 * index and selects its first row, and the current row drives the status-bar hint. Keys typed into
 * the edit pass through the event filter first, so arrows, paging, Enter and Escape steer the list
 * while the edit keeps the focus. A function-static guarded pointer records the open form, and
 * both entry points check it before making another.
 */
#include "app/ui/shell/MenuSearchForm.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pixtrel {

namespace {

// Set by each constructor; the QPointer clears itself when the form is deleted. Until that
// deferred deletion a closed form still counts as current, so no new form opens in between.
QPointer<TMenuSearchForm>& CurrentForm() {
  static QPointer<TMenuSearchForm> form;
  return form;
}

// The list moves this many rows for Page Up and Page Down (rows of 17 pixels, as designed).
int PageRows(const QTreeWidget* list) { return std::max(1, list->viewport()->height() / 17 - 1); }

// Accepts exactly one character above the space code that is a digit or has distinct upper and
// lower forms: "a" and "7" pass, while "ab", a space and "-" fail. Letters of scripts without case
// fail too.
bool IsLetterOrDigit(const QString& text) {
  if (text.size() != 1) return false;
  const QChar c = text[0];
  if (c.unicode() <= 32) return false;
  return c.isDigit() || c.toLower() != c.toUpper();
}

}  // namespace

// The index is taken from the bar only here, so menu changes made while the form is open are not
// searched; each entry's action pointer is still guarded.
TMenuSearchForm::TMenuSearchForm(const QMenuBar* bar, QWidget* owner)
    : QDialog(owner, Qt::Tool),
      index_(BuildMenuSearchIndex(bar)),
      edit_(new QLineEdit),
      list_(new QTreeWidget),
      status_(new QStatusBar) {
  setObjectName("QuickMenuSearchForm");
  setWindowTitle("Menu search");
  setAttribute(Qt::WA_DeleteOnClose);
  CurrentForm() = this;
  edit_->setObjectName("SearchEdit");
  list_->setObjectName("ResultList");
  list_->setColumnCount(2);
  list_->setHeaderLabels({"Title", "Menu"});
  list_->setRootIsDecorated(false);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The list never takes the focus, so all typing reaches the edit, and its filter handles the
  // navigation keys.
  list_->setFocusPolicy(Qt::NoFocus);
  status_->setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit_);
  layout->addWidget(list_, 1);
  layout->addWidget(status_);
  resize(480, 320);
  // HandleKey sees the edit's key presses before the edit does.
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, &TMenuSearchForm::Refill);
  connect(list_, &QTreeWidget::currentItemChanged, this, &TMenuSearchForm::ShowHint);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &TMenuSearchForm::RunSelected);
  // Fills the list for the initial empty text; OpenMenuSearch then sets the typed character, which
  // refills it again through textChanged.
  Refill();
}

TMenuSearchForm::~TMenuSearchForm() = default;

TMenuSearchForm* TMenuSearchForm::Current() { return CurrentForm(); }

// shown_ points into index_, which is not changed after construction, so the pointers stay valid;
// rows are added in shown_'s order, so a row number indexes shown_ directly.
void TMenuSearchForm::Refill() {
  shown_ = MatchingEntries(index_, edit_->text());
  list_->clear();
  for (const TMenuSearchEntry* entry : shown_) {
    auto* row = new QTreeWidgetItem(list_, {entry->caption, entry->path.join(" | ")});
    if (entry->action) {
      QIcon icon = entry->action->icon();
      // A checked item without an icon of its own gets the style's Apply icon, so its checked
      // state shows in the list.
      if (icon.isNull() && entry->action->isChecked()) icon = style()->standardIcon(QStyle::SP_DialogApplyButton);
      row->setIcon(0, icon);
    }
  }
  list_->resizeColumnToContents(0);
  list_->resizeColumnToContents(1);
  MoveSelection(0);
}

// Shows the text after the first '|' of the status tip, or the whole tip when there is none:
// "Open|Opens a file" shows "Opens a file". Rows without a live action clear the bar.
void TMenuSearchForm::ShowHint() {
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  if (row < 0 || row >= static_cast<int>(shown_.size()) || !shown_[static_cast<size_t>(row)]->action) {
    status_->clearMessage();
    return;
  }
  const QString hint = shown_[static_cast<size_t>(row)]->action->statusTip();
  const qsizetype bar = hint.indexOf('|');
  status_->showMessage(bar < 0 ? hint : hint.mid(bar + 1));
}

// Clamps the row: with 5 rows, row 7 selects row 4 and row -1 selects row 0. An empty list is left
// as it is.
void TMenuSearchForm::MoveSelection(int row) {
  const int count = list_->topLevelItemCount();
  if (count == 0) return;
  QTreeWidgetItem* item = list_->topLevelItem(std::clamp(row, 0, count - 1));
  list_->setCurrentItem(item);
  list_->scrollToItem(item);
}

// The guarded action is triggered from a zero-delay timer owned by qApp rather than by this form,
// because the form is deleted after close(); the window is gone before the command runs.
void TMenuSearchForm::RunSelected() {
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  QPointer<QAction> action;
  if (row >= 0 && row < static_cast<int>(shown_.size())) action = shown_[static_cast<size_t>(row)]->action;
  close();  // deleted later (WA_DeleteOnClose)
  QTimer::singleShot(0, qApp, [action] {
    if (action && action->isEnabled()) action->trigger();
  });
}

// Returns true for the keys it consumes, so the edit never sees them. Home and End without Ctrl,
// and F4 without Alt, fall through to the edit. With no current row, the count starts from row 0.
bool TMenuSearchForm::HandleKey(QKeyEvent* key) {
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : 0;
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: RunSelected(); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Up: MoveSelection(row - 1); return true;
    case Qt::Key_Down: MoveSelection(row + 1); return true;
    // Page size: a viewport 180 pixels high gives 180 / 17 = 10, minus 1, so 9 rows; never less
    // than 1.
    case Qt::Key_PageUp: MoveSelection(row - PageRows(list_)); return true;
    case Qt::Key_PageDown: MoveSelection(row + PageRows(list_)); return true;
    case Qt::Key_Home:
      if (!ctrl) return false;
      MoveSelection(0);
      return true;
    case Qt::Key_End:
      if (!ctrl) return false;
      MoveSelection(list_->topLevelItemCount() - 1);
      return true;
    // Alt+F4 closes the search and also the owner's top-level window.
    case Qt::Key_F4:
      if (!(key->modifiers() & Qt::AltModifier)) return false;
      close();
      if (QWidget* owner = parentWidget()) owner->window()->close();
      return true;
    default: return false;
  }
}

bool TMenuSearchForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

// The check runs again one event-loop turn later, so an activation change that is at once followed
// by the form becoming active again does not close it.
void TMenuSearchForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Gone as soon as it loses the focus, like a menu.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
    QTimer::singleShot(0, this, [this] {
      if (!isActiveWindow()) close();
    });
}

// The new form's edit starts with the typed character and the caret after it, so further typing
// extends the search.
bool OpenMenuSearch(const QMenuBar* bar, QWidget* owner, const QString& text, Qt::KeyboardModifiers modifiers) {
  if (TMenuSearchForm::Current() || (modifiers & (Qt::AltModifier | Qt::ControlModifier)) || !IsLetterOrDigit(text))
    return false;
  auto* form = new TMenuSearchForm(bar, owner);
  form->SearchEdit()->setText(text);
  form->SearchEdit()->setCursorPosition(static_cast<int>(text.size()));
  form->show();
  form->activateWindow();
  form->SearchEdit()->setFocus();
  return true;
}

void ShowMenuSearch(const QMenuBar* bar, QWidget* owner) {
  if (TMenuSearchForm::Current()) return;
  auto* form = new TMenuSearchForm(bar, owner);
  form->show();
  form->activateWindow();
  form->SearchEdit()->setFocus();
}

}  // namespace pixtrel
