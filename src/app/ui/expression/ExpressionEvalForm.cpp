/*
 * Implements the expression evaluator window, bound to one symbol table. Evaluate reads the whole
 * input, records it in the history combo, evaluates it against the table and shows either the
 * formatted result or the error message, with the caret at the error's place. After anything that
 * can change the table, RefreshSymbols rebuilds the list from it; each row keeps the raw symbol
 * name in Qt::UserRole, and every list action looks symbols up by that name. An event filter on
 * the list maps Delete, Enter and letter keys to those actions.
 */
#include "app/ui/expression/ExpressionEvalForm.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/InputText.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/QtText.h"
#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionResultFormat.h"
#include "expr/SymbolListRows.h"

namespace pixtrel {

QString ExpressionHelpText() {
  return QObject::tr(
      "Operators:\n&\tLogical AND\n|\tLogical OR\n=\tEqual\n#\tNot equal\n>\tGreater\n<\tLess\n+\tAdd\n-\tSubtract\n"
      "*\tMultiply\n/\tDivide\n%\tModulus\n^\tPower\n\nDefining symbols:\n:Name = Value;\n:Func(x) = Expression;");
}

TExpressionEvalForm* ShowExpressionEvaluator(QWidget* parent) {
  // The static QPointer turns null once the window is deleted on close, so the next call creates a
  // new one. Parent is used only when a window is created.
  static QPointer<TExpressionEvalForm> shown;
  if (!shown) {
    shown = new TExpressionEvalForm(parent);
    shown->setAttribute(Qt::WA_DeleteOnClose);
  }
  shown->show();
  shown->raise();
  shown->activateWindow();
  return shown;
}

// Table_ is a reference to either the given table or the global one, so that table must outlive
// the form.
TExpressionEvalForm::TExpressionEvalForm(QWidget* parent, TSymbolTable* table)
    : TStyleForm(parent),
      table_(table ? *table : GlobalSymbolTable()),
      memo_(new QPlainTextEdit),
      result_(new QLineEdit),
      symbols_(new QTreeWidget),
      history_(new QComboBox),
      evaluate_(new QAction(tr("Evaluate"), this)),
      deleteSymbol_(new QAction(tr("Delete symbol"), this)) {
  setObjectName("TExpressionEvalForm");
  setWindowTitle(tr("Expression evaluator"));
  memo_->setObjectName("ExpressionMemo");
  memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Tab moves the focus on instead of typing a tab into the input.
  memo_->setTabChangesFocus(true);
  result_->setObjectName("ResultLabel");
  result_->setReadOnly(true);
  history_->setObjectName("HistoryBox");
  history_->setToolTip(tr("Expressions evaluated before"));
  connect(history_, &QComboBox::activated, this, [this](int index) {
    memo_->setPlainText(history_->itemText(index));
    memo_->setFocus();
  });
  evaluate_->setObjectName("EvaluateAction");
  evaluate_->setShortcut(Qt::Key_F5);
  // With this context, F5 works only while the focus is inside this form.
  evaluate_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(evaluate_);
  connect(evaluate_, &QAction::triggered, this, &TExpressionEvalForm::Evaluate);
  auto* evaluateButton = new QPushButton(tr("Evaluate (F5)"));
  evaluateButton->setObjectName("EvaluateButton");
  // With autoDefault off, pressing Enter does not click the Evaluate button or the Close button.
  evaluateButton->setAutoDefault(false);
  connect(evaluateButton, &QPushButton::clicked, evaluate_, &QAction::trigger);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
  close->button(QDialogButtonBox::Close)->setText(tr("Close"));
  close->button(QDialogButtonBox::Close)->setAutoDefault(false);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* help = new QLabel(ExpressionHelpText());
  help->setObjectName("HelpLabel");
  help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* lists = new QHBoxLayout;
  lists->addWidget(BuildSymbolList(), 1);
  lists->addWidget(help);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(history_, 1);
  buttons->addWidget(evaluateButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_, 1);
  layout->addLayout(buttons);
  layout->addWidget(result_);
  // The input gets stretch 1 and the list row stretch 2, so extra height is split one part to two.
  layout->addLayout(lists, 2);
  layout->addWidget(close);
  resize(640, 520);
  // Fills the list from the table before the first evaluation.
  RefreshSymbols();
  memo_->setFocus();
}

QWidget* TExpressionEvalForm::BuildSymbolList() {
  symbols_->setObjectName("SymbolList");
  symbols_->setHeaderLabels({tr("Symbol"), tr("Description")});
  symbols_->setRootIsDecorated(false);
  symbols_->setUniformRowHeights(true);
  symbols_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  symbols_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter (see eventFilter) handles the keys pressed over the list.
  symbols_->installEventFilter(this);
  connect(symbols_, &QTreeWidget::itemActivated, this, &TExpressionEvalForm::UseSymbol);
  deleteSymbol_->setObjectName("DeleteSymbolAction");
  connect(deleteSymbol_, &QAction::triggered, this, &TExpressionEvalForm::DeleteSelectedSymbol);
  auto* reset = new QAction(tr("Reset symbol table"), this);
  reset->setObjectName("ResetSymbolsAction");
  connect(reset, &QAction::triggered, this, [this] {
    table_.ResetSymbols();
    RefreshSymbols();
  });
  auto* menu = new QMenu(this);
  menu->addAction(deleteSymbol_);
  menu->addAction(reset);
  connect(symbols_, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
    // Checked each time the menu opens, so "Delete symbol" is enabled only while a row is current.
    deleteSymbol_->setEnabled(symbols_->currentItem() != nullptr);
    menu->popup(symbols_->viewport()->mapToGlobal(at));
  });
  return symbols_;
}

void TExpressionEvalForm::Evaluate() {
  const std::string text = FromQt(memo_->toPlainText());
  // Empty input is not added to the history but is still evaluated below, so its result or error
  // shows too.
  if (!text.empty()) {
    texts_.Remember(text);
    // The combo is refilled from texts_ after every Remember, skipping empty entries.
    history_->clear();
    for (const std::string& used : texts_.Texts())
      if (!used.empty()) history_->addItem(ToQt(used));
  }
  try {
    result_->setText(ToQt(FormatEvaluationResult(EvaluateExpression(text, &table_))));
  } catch (const EExpressionError& e) {
    result_->setText(ToQt(e.Message()));
    // A position of 0 means the error has no place. Otherwise the caret goes to Position minus 1,
    // capped at the text length: position 5 puts it after the fourth character.
    if (e.Position() > 0) {
      QTextCursor caret = memo_->textCursor();
      caret.setPosition(std::min(e.Position() - 1, static_cast<int32_t>(memo_->toPlainText().size())));
      memo_->setTextCursor(caret);
      memo_->setFocus();
    }
  }
  // Definitions may have changed the table, whether the evaluation succeeded or not.
  RefreshSymbols();
}

void TExpressionEvalForm::RefreshSymbols() {
  // The current symbol is remembered by name, so the selection survives the rebuild when that
  // symbol still exists.
  const QString current = symbols_->currentItem() ? symbols_->currentItem()->data(0, Qt::UserRole).toString() : "";
  symbols_->clear();
  QList<QTreeWidgetItem*> items;
  for (int32_t i = 0; i < table_.Count(); ++i) {
    const TSymbolListRow row = DescribeSymbol(table_.Strings(i), *table_.Objects(i));
    auto* item = new QTreeWidgetItem({ToQt(row.Symbol), ToQt(row.Description)});
    // The raw name is stored apart from the displayed text, because the Symbol column shows
    // DescribeSymbol's form of it.
    item->setData(0, Qt::UserRole, ToQt(table_.Strings(i)));
    items.append(item);
  }
  symbols_->addTopLevelItems(items);
  for (QTreeWidgetItem* item : items)
    if (item->data(0, Qt::UserRole).toString() == current) symbols_->setCurrentItem(item);
}

void TExpressionEvalForm::UseSymbol(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const std::string name = FromQt(item->data(0, Qt::UserRole).toString());
  TSymbol* symbol = table_.FindSymbol(name);
  if (symbol == nullptr) return;
  // Parameter values are edited in a dialog instead of having their name inserted.
  if (auto* parameter = dynamic_cast<TParameterValue*>(symbol)) {
    EditParameterValue(name, *parameter);
    return;
  }
  // Functions and symbolic entries are inserted with an opening parenthesis, for example "f(" for
  // a function f, so the argument can be typed next.
  const bool function = symbol->Kind == TSymbol::KindFunction || symbol->Kind == TSymbol::KindSymbolic;
  memo_->insertPlainText(ToQt(function ? name + "(" : name));
  memo_->setFocus();
}

void TExpressionEvalForm::EditParameterValue(const std::string& name, TSymbolValue& value) {
  QString text = ToQt(FormatExpressionValue(value.Value, false));
  // Cancelling the dialog leaves the value unchanged and skips the refresh.
  if (!InputText(tr("Change value"), ToQt(name + " ="), text, false, {}, 0, this)) return;
  try {
    // The new text is evaluated against the same table, so it may use other symbols. If evaluation
    // throws, the old value stays and the error is shown.
    value.Value = EvaluateExpression(FromQt(text), &table_);
  } catch (...) {
    ShowException(std::current_exception(), "TExpressionEvalForm");
  }
  RefreshSymbols();
}

void TExpressionEvalForm::DeleteSelectedSymbol() {
  QTreeWidgetItem* item = symbols_->currentItem();
  if (item == nullptr) return;
  const std::string name = FromQt(item->data(0, Qt::UserRole).toString());
  // RemoveSymbol is called only for a name still in the table; the list is refreshed either way.
  if (table_.FindSymbol(name) != nullptr) table_.RemoveSymbol(name);
  RefreshSymbols();
}

void TExpressionEvalForm::SelectFromLetter(const QString& letter) {
  // The table is sorted by byte order, so the first name not below the letter is the one.
  for (int i = 0; i < symbols_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = symbols_->topLevelItem(i);
    // The comparison is on std::string, which is byte-wise. For names "Pi", "Sin", "Tan" and the
    // letter "S", "Pi" is below "S" and "Sin" is the first at or above it. No item is selected
    // when every name is below the letter.
    if (item->data(0, Qt::UserRole).toString().toStdString() >= letter.toStdString()) {
      symbols_->setCurrentItem(item);
      return;
    }
  }
}

bool TExpressionEvalForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == symbols_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
      DeleteSelectedSymbol();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      UseSymbol(symbols_->currentItem());
      return true;
    }
    const QString text = key->text();
    // Only single ASCII letters select; every other key goes on to the default handling below.
    if (text.size() == 1 && text[0].isLetter() && text[0].unicode() < 128) {
      // Shift gives the upper-case letter, as the key's own text does.
      SelectFromLetter(text);
      return true;
    }
  }
  // All other events, and keys for other widgets, get the base form's handling.
  return TStyleForm::eventFilter(watched, event);
}

}  // namespace pixtrel
