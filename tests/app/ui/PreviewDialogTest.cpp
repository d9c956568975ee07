// The preview dialog base on a real worker thread: previews reach the image through queued
// calls, Cancel restores the original, OK keeps the last values for the next opening.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QTimer>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/ui/dialogs/ImageManipulationBaseForm.h"

namespace pixtrel {
namespace {

using testing::WaitUntil;

// Adds the first parameter to every byte.
void AddFilter(const TLinearBitmap& original, TLinearBitmap& dest, const std::vector<double>& params,
               const std::atomic<bool>&) {
  dest = original;
  for (int32_t i = 0; i < dest.Size(); ++i) dest.Pixels()[i] = uint8_t(dest.Pixels()[i] + params[0]);
}

struct PreviewDialogTest : ::testing::Test {
  PreviewDialogTest() : image(3, 2, TPixelFormat::Indexed8) {
    image.Fill(10);
    ForgetRememberedParameters();
  }
  std::unique_ptr<TImageManipulationBaseForm> Make() {
    return std::make_unique<TImageManipulationBaseForm>("Add", "TAddForm",
                                                        std::vector<TPreviewParameter>{{"Amount:", 0, 100, 5}},
                                                        AddFilter, true, image, nullptr, [this] { ++refreshes; });
  }
  TLinearBitmap image;
  int refreshes = 0;
};

TEST_F(PreviewDialogTest, PreviewsCancelAndOk) {
  {
    auto form = Make();
    form->show();
    EXPECT_TRUE(WaitUntil([&] { return image.Pixels()[0] == 15; }));  // first preview, default 5
    form->findChild<QDoubleSpinBox*>()->setValue(20);
    EXPECT_TRUE(WaitUntil([&] { return image.Pixels()[0] == 30; }));
    EXPECT_GT(refreshes, 0);
    form->reject();
    EXPECT_EQ(image.Pixels()[0], 10);
    EXPECT_FALSE(RememberedParameter("TAddForm", 0));
  }
  {
    auto form = Make();
    form->show();
    form->findChild<QDoubleSpinBox*>()->setValue(42);
    form->accept();  // the change is still pending: applied now
    EXPECT_EQ(image.Pixels()[0], 52);
  }
  auto reopened = Make();
  EXPECT_EQ(reopened->Param(0), 42);
  EXPECT_EQ(reopened->findChild<QDoubleSpinBox*>()->value(), 42);
  reopened->reject();
}

}  // namespace
}  // namespace pixtrel
