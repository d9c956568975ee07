#pragma once
// The expression evaluator window: an input for expressions and definitions, the result line
// (as pixtrel-cli eval prints it), the texts evaluated before, the symbols of the table and the
// language's help. Evaluating "plot(expression, x)" opens the plot window.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "app/operations/dialogs/ExpressionHistory.h"
#include "app/ui/dialogs/StyleForm.h"
#include "expr/SymbolTable.h"

namespace pixtrel {

class TExpressionEvalForm : public TStyleForm {
  Q_OBJECT
public:
  // Table nullptr: the global symbol table.
  explicit TExpressionEvalForm(QWidget* parent, TSymbolTable* table = nullptr);

  QPlainTextEdit* ExpressionMemo() const { return memo_; }
  QLineEdit* ResultLabel() const { return result_; }
  QTreeWidget* SymbolList() const { return symbols_; }
  QComboBox* HistoryBox() const { return history_; }
  QAction* EvaluateAction() const { return evaluate_; }
  QAction* DeleteSymbolAction() const { return deleteSymbol_; }

  // Evaluates the whole input and shows the result or the error (with the caret at its place).
  void Evaluate();
  // Lists the table's symbols again.
  void RefreshSymbols();
  // Double-click or Enter on a row: edits a parameter value, else inserts the name.
  void UseSymbol(QTreeWidgetItem* item);
  void DeleteSelectedSymbol();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* BuildSymbolList();
  void EditParameterValue(const std::string& name, TSymbolValue& value);
  // Letter keys over the list select the first symbol at or after that letter.
  void SelectFromLetter(const QString& letter);

  TSymbolTable& table_;
  QPlainTextEdit* memo_;
  QLineEdit* result_;
  QTreeWidget* symbols_;
  QComboBox* history_;
  QAction* evaluate_;
  QAction* deleteSymbol_;
  TExpressionHistory texts_{""};
};

// Shows the evaluator window over Parent (one window, on the global table; shown again when open).
TExpressionEvalForm* ShowExpressionEvaluator(QWidget* parent);

// The language's help text shown beside the list: the operators and the two definition forms.
QString ExpressionHelpText();

}  // namespace pixtrel
