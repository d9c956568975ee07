// The expression evaluator window: results as pixtrel-cli eval prints them, errors with the
// caret at their place, the symbol list after definitions, and plot opening its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "UiTestHelpers.h"
#include "app/ui/expression/ExpressionEvalForm.h"
#include "app/ui/expression/PlotForm.h"
#include "expr/ExpressionResultFormat.h"

namespace pixtrel {
namespace {

QTreeWidgetItem* RowNamed(QTreeWidget* list, const QString& name) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == name) return list->topLevelItem(i);
  return nullptr;
}

// Columns of the picture that hold a pixel of the curve's colour.
int CurveColumns(const QImage& picture) {
  int columns = 0;
  for (int x = 0; x < picture.width(); ++x)
    for (int y = 0; y < picture.height(); ++y)
      if (picture.pixelColor(x, y) == QColor(Qt::blue)) {
        ++columns;
        break;
      }
  return columns;
}

TEST(ExpressionEvalForm, EvaluatesAndListsDefinitions) {
  TSymbolTable table;
  table.RaiseOnUndefined = true;
  TExpressionEvalForm form(nullptr, &table);
  form.show();
  form.ExpressionMemo()->setPlainText("sin(pi/6)");
  EXPECT_EQ(form.EvaluateAction()->shortcut(), QKeySequence(Qt::Key_F5));
  form.EvaluateAction()->trigger();
  EXPECT_EQ(form.ResultLabel()->text(), "0.5");

  form.ExpressionMemo()->setPlainText(":a=200;:f(x)=x*a; f(1)+55");
  form.EvaluateAction()->trigger();
  // The result line of pixtrel-cli eval: value, Hex and Bin.
  EXPECT_EQ(form.ResultLabel()->text().toStdString(), FormatEvaluationResult(255));
  EXPECT_EQ(form.ResultLabel()->text(), "255     Hex: FF     Bin: 11111111");
  QTreeWidgetItem* a = RowNamed(form.SymbolList(), "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(1), "200");
  QTreeWidgetItem* f = RowNamed(form.SymbolList(), "f");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->text(0), "f(x)");
  EXPECT_EQ(f->text(1), "x*a");
  EXPECT_EQ(form.HistoryBox()->itemText(0), ":a=200;:f(x)=x*a; f(1)+55");
  EXPECT_EQ(form.HistoryBox()->itemText(1), "sin(pi/6)");

  // An error shows its message and puts the caret before its character.
  form.ExpressionMemo()->setPlainText("1+2*q");
  form.Evaluate();
  EXPECT_EQ(form.ResultLabel()->text(), "Undefined symbol: q");
  EXPECT_EQ(form.ExpressionMemo()->textCursor().position(), 5);

  // Delete on a row removes the symbol; a letter selects the first name from it on.
  form.SymbolList()->setCurrentItem(RowNamed(form.SymbolList(), "a"));
  QTest::keyClick(form.SymbolList(), Qt::Key_Delete);
  EXPECT_EQ(table.FindSymbol("a"), nullptr);
  EXPECT_EQ(RowNamed(form.SymbolList(), "a"), nullptr);
  QTest::keyClick(form.SymbolList(), Qt::Key_S);
  EXPECT_EQ(form.SymbolList()->currentItem()->data(0, Qt::UserRole).toString(), "sin");
  QTest::keyClick(form.SymbolList(), 'M', Qt::ShiftModifier);
  EXPECT_EQ(form.SymbolList()->currentItem()->data(0, Qt::UserRole).toString(), "Mb");

  // Enter on a function inserts its name and "(".
  form.ExpressionMemo()->clear();
  form.SymbolList()->setCurrentItem(RowNamed(form.SymbolList(), "sqrt"));
  QTest::keyClick(form.SymbolList(), Qt::Key_Return);
  EXPECT_EQ(form.ExpressionMemo()->toPlainText(), "sqrt(");
}

TEST(ExpressionEvalForm, PlotOpensTheGraphWindowAndReadsPlot) {
  TSymbolTable table;
  table.RaiseOnUndefined = true;
  TExpressionEvalForm form(nullptr, &table);
  InstallPlotWindow(&form);
  QString caption;
  int curveColumns = 0, panelWidth = 0;
  testing::WhenModalShown([&](QWidget* modal) {
    auto* plot = qobject_cast<TPlotForm*>(modal);
    ASSERT_NE(plot, nullptr);
    caption = plot->windowTitle();
    plot->MinEdit()->setText("-20");
    plot->MaxEdit()->setText("2*10");
    plot->resize(500, 360);
    curveColumns = CurveColumns(plot->Panel()->Picture());
    panelWidth = plot->Panel()->width();
    plot->accept();
  });
  form.ExpressionMemo()->setPlainText("plot(sin(x)/x, x)");
  form.Evaluate();
  EXPECT_EQ(caption, "Plot of sin(x)/x");
  // The curve crosses most of the width (one sample per column; 0/0 only breaks it).
  EXPECT_GT(curveColumns, panelWidth / 2);
  EXPECT_EQ(form.ResultLabel()->text(), "Plot");
  auto plot = std::dynamic_pointer_cast<TPlotFunction>(table.FindSharedSymbol("plot"));
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->Min, -20);
  EXPECT_EQ(plot->Max, 20);
  SetPlotWindow({});
}

}  // namespace
}  // namespace pixtrel
