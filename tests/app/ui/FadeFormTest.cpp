// The Fade command through its dialog: the list and the opacity drive the preview, OK keeps the
// faded image as one more change, Cancel gives the image back and drops the "Fade" step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <algorithm>

#include "UiTestHelpers.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/ui/dialogs/FadeForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::SamePixels;
using testing::WhenModalShown;

// Fills each of the 7x5 image's Size() bytes from a linear congruential step, keeping the state's
// bits from 23 upward, so two different seeds give two images that differ in most bytes.
TLinearBitmap Noise(TPixelFormat format, uint32_t seed) {
  TLinearBitmap image(7, 5, format);
  for (int32_t i = 0; i < image.Size(); ++i) image.Pixels()[i] = uint8_t((seed = seed * 1103515245u + 12345u) >> 23);
  return image;
}

// An "operation" on the window's document: the step, then new pixels.
void Operate(TPlainImageWindow& window, const TLinearBitmap& result) {
  // The step is recorded before the pixels change, so it holds the image from before the scramble;
  // the Lightest check below shows that Fade blends that earlier image with the current one.
  RecordUndoStep(window.Document(), "Scramble", false);
  window.Document().Image() = result;
  window.Document().MarkChanged();
}

struct FadeFormTest : ::testing::Test {
  // Remembered parameters outlive a dialog, so each test starts from cleared ones and the dialog
  // opens with its defaults rather than what an earlier test chose.
  FadeFormTest() { ForgetRememberedParameters(); }
};

TEST_F(FadeFormTest, LightestAtFullOpacityKeepsTheBrighterByte) {
  const TLinearBitmap before = Noise(TPixelFormat::Bgr24, 1);
  const TLinearBitmap after = Noise(TPixelFormat::Bgr24, 2);
  TPlainImageWindow window(before, "a.png");
  const TUndoList& list = window.Document().UndoList();
  Operate(window, after);
  const int32_t changes = window.Document().ChangeCount();
  QStringList offered;
  WhenModalShown([&](QWidget* modal) {
    auto* modes = modal->findChild<QComboBox*>("ModeComboBox");
    for (int i = 0; i < modes->count(); ++i) offered << modes->itemText(i);
    // Index 2 is "Lightest" in the list checked below. At 100 opacity the result is the larger of
    // the two bytes at each position, compared byte by byte rather than per pixel.
    modes->setCurrentIndex(2);
    modal->findChild<QDoubleSpinBox*>()->setValue(100);
    static_cast<QDialog*>(modal)->accept();
  });
  RunFadeCommand(window, nullptr);
  EXPECT_EQ(offered, QStringList({"All", "Darkest", "Lightest", "Vertical gradient", "Horizontal gradient"}));
  const TLinearBitmap& faded = window.Document().Image();
  for (int32_t i = 0; i < faded.Size(); ++i)
    ASSERT_EQ(faded.Pixels()[i], std::max(before.Pixels()[i], after.Pixels()[i])) << i;
  // OK adds exactly one change and a "Fade" step on top of "Scramble"; undoing Fade gives back the
  // scrambled pixels, not the first ones.
  EXPECT_EQ(window.Document().ChangeCount(), changes + 1);
  EXPECT_EQ(list.UndoName(), "Fade");
  UndoCommand(window.Document());
  EXPECT_TRUE(SamePixels(window.Document().Image(), after));
}

TEST_F(FadeFormTest, CancelRestoresAPaletteImageAndDropsTheStep) {
  TLinearBitmap before = Noise(TPixelFormat::Indexed8, 3);
  TLinearBitmap after = Noise(TPixelFormat::Indexed8, 4);
  TPlainImageWindow window(before, "a.bmp");
  const TUndoList& list = window.Document().UndoList();
  // The palette image's kind is read before the scramble, so the test can show that Cancel leaves
  // the document of the same kind.
  const uint8_t kind = window.Document().Kind();
  Operate(window, after);
  const int32_t steps = list.UndoCount();
  const int32_t changes = window.Document().ChangeCount();
  WhenModalShown([](QWidget* modal) {
    modal->findChild<QDoubleSpinBox*>()->setValue(0);  // the preview shows the image before
    static_cast<QDialog*>(modal)->reject();
  });
  RunFadeCommand(window, nullptr);
  EXPECT_TRUE(SamePixels(window.Document().Image(), after));
  EXPECT_EQ(window.Document().Kind(), kind);
  // Cancel leaves the undo list and the change count exactly as they were before the dialog
  // opened.
  EXPECT_EQ(list.UndoCount(), steps);
  EXPECT_EQ(list.UndoName(), "Scramble");
  EXPECT_EQ(window.Document().ChangeCount(), changes);
}

}  // namespace
}  // namespace pixtrel
