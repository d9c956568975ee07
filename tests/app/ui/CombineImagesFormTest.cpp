// The "Combine images" dialog: its first choices, the labels and presets of each mode, the
// reasons under the choices that keep OK disabled, and a formula's error leaving it open.
#include <gtest/gtest.h>

#include <QTest>

#include "ScriptedAnswers.h"
#include "app/ui/dialogs/CombineImagesForm.h"

namespace pixtrel {
namespace {

class CombineImagesFormTest : public ::testing::Test {
protected:
  CombineImagesFormTest()
      : red_(4, 3, TPixelFormat::Indexed8),
        green_(4, 3, TPixelFormat::Indexed8),
        wide_(5, 3, TPixelFormat::Indexed8),
        color_(4, 3, TPixelFormat::Bgr24) {
    red_.Fill(100);
    green_.Fill(101);
  }
  std::vector<TCombineDocument> Documents() {
    return {{"wide.png", &wide_}, {"photo G.png", &green_}, {"photo R.png", &red_}, {"colour.bmp", &color_}};
  }

  TLinearBitmap red_, green_, wide_, color_;
};

TEST_F(CombineImagesFormTest, ModesSetLabelsPresetsAndReasons) {
  TCombineImagesForm form(Documents(), nullptr);
  form.ModeBox()->setCurrentIndex(static_cast<int>(TCombineMode::Xor));
  // Three or more images: the third, the second and the first.
  EXPECT_EQ(form.ImageBox(0)->currentText(), "photo R.png");
  EXPECT_EQ(form.ImageBox(1)->currentText(), "photo G.png");
  EXPECT_EQ(form.ImageBox(2)->currentText(), "wide.png");
  EXPECT_EQ(form.ImageBox(2)->itemText(4), "<none>");
  EXPECT_EQ(form.ErrorLabel()->text(), "Image sizes mismatch. ");
  EXPECT_FALSE(form.OkButton()->isEnabled());
  form.ImageBox(2)->setCurrentIndex(4);
  EXPECT_EQ(form.ErrorLabel()->text(), "");
  EXPECT_TRUE(form.OkButton()->isEnabled());
  form.OffsetEdit()->setText("1.5");
  EXPECT_EQ(form.ErrorLabel()->text(), "Invalid offset. ");
  EXPECT_FALSE(form.OkButton()->isEnabled());
  form.OffsetEdit()->setText("-3");

  // RGB: the plane labels, and the choices preset from the names' ends; no offset.
  form.ModeBox()->setCurrentIndex(static_cast<int>(TCombineMode::RGB));
  QStringList labels;
  for (const QLabel* label : form.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("Red") && labels.contains("Green") && labels.contains("Blue"))
      << labels.join(",").toStdString();
  EXPECT_EQ(form.ImageBox(0)->currentText(), "photo R.png");
  EXPECT_EQ(form.ImageBox(1)->currentText(), "photo G.png");
  EXPECT_FALSE(form.OffsetEdit()->isEnabled());
  form.ImageBox(2)->setCurrentIndex(3);
  EXPECT_EQ(form.ErrorLabel()->text(), "Pixel format mismatch. ");

  // Make map offers its offset; User transformation explains its matrix file.
  form.ModeBox()->setCurrentIndex(static_cast<int>(TCombineMode::MakeMap));
  EXPECT_EQ(form.OffsetEdit()->text(), "-127");
  EXPECT_FALSE(form.ImageBox(2)->isVisibleTo(&form));
  form.ModeBox()->setCurrentIndex(static_cast<int>(TCombineMode::UserTransformation));
  EXPECT_EQ(form.OffsetEdit()->text(), "0");
  EXPECT_TRUE(form.InvertCheckBox()->isVisibleTo(&form));
  EXPECT_TRUE(form.InvertCheckBox()->isChecked());
  form.ImageBox(2)->setCurrentIndex(4);
  EXPECT_EQ(form.ErrorLabel()->text(),
            "Transformation matrix should be given as matrix file like the T produced by PCA separation.");
  EXPECT_TRUE(form.OkButton()->isEnabled());
}

TEST_F(CombineImagesFormTest, UserExpressionComputesOrShowsItsErrorAndStaysOpen) {
  TCombineImagesForm form(Documents(), nullptr);
  form.show();
  form.ModeBox()->setCurrentIndex(static_cast<int>(TCombineMode::UserExpression));
  EXPECT_TRUE(form.ExpressionBox()->isVisible());
  EXPECT_FALSE(form.ImageBox(2)->isVisible());
  EXPECT_EQ(form.ExpressionBox()->currentText(), "(p1+p2)/2");
  {
    testing::TScriptedAnswers answers("OK");
    form.ExpressionBox()->setEditText("p1+q2*2");
    form.accept();
    ASSERT_TRUE(testing::WaitUntil([&] { return answers.Count() == 1; }));
    EXPECT_NE(answers.LastText().indexOf("Undefined symbol: q2"), -1) << answers.LastText().toStdString();
  }
  EXPECT_EQ(form.result(), 0);
  EXPECT_EQ(form.ExpressionBox()->lineEdit()->cursorPosition(), 5);  // before the character after q2
  EXPECT_EQ(form.ExpressionBox()->itemText(0), "p1+q2*2");           // remembered even so

  form.ExpressionBox()->setEditText("(p1+p2)/2");
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const TLinearBitmap& image = form.Result().image;
  ASSERT_EQ(image.Width(), 4);
  EXPECT_EQ(image.Row(2)[3], 100);  // (100 + 101) / 2 = 100.5, halves to even
  EXPECT_EQ(form.ExpressionBox()->itemText(0), "(p1+p2)/2");
  EXPECT_EQ(form.ExpressionBox()->itemText(1), "p1+q2*2");
}

}  // namespace
}  // namespace pixtrel
