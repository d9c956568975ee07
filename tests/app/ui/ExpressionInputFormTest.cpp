// The expression prompt of "Update with expression...": the history offered, an error shown with
// the caret at its place, and OK accepted only for a text that passes.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/ui/dialogs/ExpressionInputForm.h"
#include "processing/expression/ImageExpressions.h"

namespace pixtrel {
namespace {

TEST(ExpressionInputForm, ShowsTheErrorAtItsPlaceAndAcceptsACorrectText) {
  TExpressionHistory history("255-p");
  history.Remember("p*2");
  TExpressionInputForm form(
      "Update with expression", "Enter expression:", history,
      [](const std::string& text) { CheckUpdateExpression(text, 40, 30); }, nullptr);
  QComboBox* formulas = form.Formulas();
  ASSERT_EQ(formulas->count(), 2);
  EXPECT_EQ(formulas->currentText(), "p*2");
  EXPECT_EQ(formulas->itemText(1), "255-p");

  formulas->setEditText("P(x,y+)*2");
  form.accept();
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ErrorLabel()->text(), "Value expected");
  EXPECT_EQ(formulas->lineEdit()->cursorPosition(), 6);  // just after "P(x,y+"

  formulas->setEditText("Width-1-x");
  EXPECT_TRUE(form.ErrorLabel()->text().isEmpty());
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Text(), "Width-1-x");
}

}  // namespace
}  // namespace pixtrel
