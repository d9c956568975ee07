// The "Split color planes" dialog: the eight models, and the choices kept for the next opening.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "app/ui/dialogs/SplitColorPlanesForm.h"

namespace pixtrel {
namespace {

TEST(SplitColorPlanesForm, OffersTheModelsAndKeepsTheConfirmedChoice) {
  {
    TSplitColorPlanesForm form(nullptr);
    ASSERT_EQ(form.Models()->count(), kSplitModelCount);
    EXPECT_EQ(form.Models()->item(6)->text(), "PCA (Principal Component Analysis)");
    form.Models()->setCurrentRow(5);
    form.findChild<QCheckBox*>("GrayPaletteBox")->setChecked(true);
    form.accept();
  }
  {
    TSplitColorPlanesForm form(nullptr);
    EXPECT_EQ(form.Model(), TSplitModel::HSI);
    EXPECT_TRUE(form.GrayPalette());
    form.Models()->setCurrentRow(0);
    form.reject();  // a cancelled dialog changes nothing
  }
  TSplitColorPlanesForm form(nullptr);
  EXPECT_EQ(form.Model(), TSplitModel::HSI);
}

}  // namespace
}  // namespace pixtrel
