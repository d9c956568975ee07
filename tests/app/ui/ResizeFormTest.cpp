// The Resize and Repeat image dialogs as the user drives them: typing into the edits, the
// method list, OK's state, and the values the dispatcher receives.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "app/ui/dialogs/QtOperationUi.h"
#include "app/ui/dialogs/ResizeForm.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

using testing::OkButton;
using testing::Type;
using testing::WhenModalShown;
using TField = TResizeDialogModel::TField;

TEST(ResizeForm, TypedExpressionsDriveTheOtherEdits) {
  TResizeForm form(800, 600, false, 2.2);
  form.show();
  Type(form.Edit(TField::Width), "w/4");
  EXPECT_EQ(form.Edit(TField::Height)->text(), "150");
  EXPECT_EQ(form.Edit(TField::WidthPercent)->text(), "25");
  EXPECT_TRUE(OkButton(&form)->isEnabled());
  Type(form.Edit(TField::Height), "h/");
  EXPECT_FALSE(OkButton(&form)->isEnabled());
  EXPECT_EQ(form.MethodComboBox()->count(), 8);
  EXPECT_EQ(form.findChild<QLabel*>("GammaLabel")->text(), "Gamma: 2.20");
}

// Through the shell's operation UI: OK hands width, height, the method's name and the gamma
// setting to the dispatcher.
TEST(ResizeForm, OkFillsTheCommandsParameters) {
  TLinearBitmap image(400, 200, TPixelFormat::Bgr24);
  const TCommandRow& row = CommandRow(TCommandId::Resize);
  TParameterValues values(row.parameters);
  WhenModalShown([](QWidget* modal) {
    auto* form = qobject_cast<TResizeForm*>(modal);
    ASSERT_NE(form, nullptr);
    Type(form->Edit(TField::WidthPercent), "150");
    form->MethodComboBox()->setCurrentIndex(5);
    OkButton(form)->click();
  });
  TQtOperationUi ui(nullptr, 1.8);
  ASSERT_TRUE(ui.EditParameters(row, image, values));
  EXPECT_EQ(values.Number("width"), 600);
  EXPECT_EQ(values.Number("height"), 300);
  EXPECT_EQ(values.Text("method"), "lanczos-a-3");
  EXPECT_EQ(values.Number("gamma"), 1.8);
}

TEST(RepeatImageForm, SizeLabelAndOk) {
  TRepeatImageForm form(37, 23);
  form.show();
  auto* size = form.findChild<QLabel*>("SizeLabel");
  EXPECT_EQ(size->text(), "Resulting image size: 37 x 23");
  EXPECT_FALSE(OkButton(&form)->isEnabled());
  Type(form.CountEdit(true), "4");
  EXPECT_EQ(size->text(), "Resulting image size: 37 x 92");
  EXPECT_TRUE(OkButton(&form)->isEnabled());
  Type(form.CountEdit(false), "x");
  EXPECT_EQ(size->text(), "Resulting image size:");
  EXPECT_FALSE(OkButton(&form)->isEnabled());
}

}  // namespace
}  // namespace pixtrel
