// The texture synthesis dialog on real document windows: the destination masks and texture
// sources it offers, its enabling rules, and a synthesis with the same set-up as the command gives
// the command's bytes; Reset brings back the pixels from before the first run, and the runs are
// one undo step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "UiTestHelpers.h"
#include "app/document/UndoList.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationContext.h"
#include "app/ui/dialogs/TextureSynthForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::SamePixels;

const std::string kFolder = std::string(PIXTREL_TEST_DATA) + "/texture/";
constexpr TSelectionRect kHole{48, 34, 71, 53};

// What the command gives with Values, on a document whose selection (if any) is Selection.
TLinearBitmap CommandResult(const TLinearBitmap& original, const std::vector<std::pair<const char*, std::string>>& set,
                            const TSelectionRect* selection = nullptr) {
  TParameterValues values(CommandRow(TCommandId::TextureSynthesis).parameters);
  for (const auto& [name, value] : set) values.Set(name, value);
  TBitmapDocument document(original, 0);
  if (selection != nullptr) document.SetSelection(*selection);
  TOperationContext context(document.Image(), ImageKindOf(document.Image()), values);
  context.SetDocument(&document);
  CommandRow(TCommandId::TextureSynthesis).handler(context);
  return document.Image();
}

QString FileName(const std::string& name) { return QString::fromStdString(kFolder + name); }

// Runs the dialog's synthesis and waits for its end.
void Synthesize(TTextureSynthForm& form) {
  ASSERT_TRUE(form.SynthesizeButton()->isEnabled());
  form.SynthesizeButton()->click();
  ASSERT_TRUE(testing::WaitUntil([&] { return !form.Running(); }, 60000));
}

TEST(TextureSynthFormTest, AMaskImageAndASourceWindowGiveTheCommandsBytes) {
  // The periodic texture with the mask's hole blacked out, so that filling it shows.
  const TLinearBitmap holeMask = testing::LoadFixtureImage("texture/hole_mask.png");
  TLinearBitmap holed = testing::LoadFixtureImage("texture/tiled_grey.png");
  for (int32_t y = 0; y < holed.Height(); ++y)
    for (int32_t x = 0; x < holed.Width(); ++x)
      if (holeMask.Row(y)[x] != 0) holed.Row(y)[x] = 0;
  TPlainImageWindow target(holed, FileName("tiled_grey.png"));
  TPlainImageWindow mask(holeMask, FileName("hole_mask.png"));
  TPlainImageWindow source(testing::LoadFixtureImage("texture/source_grey.png"), FileName("source_grey.png"));
  TPlainImageWindow color(testing::LoadFixtureImage("texture/tiled.png"), FileName("tiled.png"));
  const TLinearBitmap original = target.Document().Image();
  TTextureSynthForm form(target, {&mask, &source, &color});

  // The grey image of the same size is a mask; both grey images are sources, the colour one is not.
  ASSERT_EQ(form.MaskBox()->count(), 2);
  EXPECT_EQ(form.MaskBox()->itemText(1), "hole_mask.png");
  ASSERT_EQ(form.SourceList()->count(), 2);
  EXPECT_EQ(form.MethodBox()->count(), 4);  // no neighbourhood fill for grey images
  EXPECT_EQ(form.MethodBox()->currentText(), "Source match");
  EXPECT_EQ(form.TexelSizeEdit()->value(), 15);
  // A grey image has no search of its own: a source match needs a checked source.
  EXPECT_FALSE(form.SynthesizeButton()->isEnabled());
  form.MaskBox()->setCurrentIndex(1);
  EXPECT_EQ(form.TargetBox()->currentText(), "White");
  form.SourceList()->item(1)->setCheckState(Qt::Checked);  // source_grey.png
  form.TexelSizeBar()->setValue(2);
  EXPECT_EQ(form.TexelSizeEdit()->value(), 7);
  form.TexelSizeEdit()->setValue(10);
  EXPECT_EQ(form.TexelSizeBar()->value(), 3);
  form.TexelSizeEdit()->setValue(7);
  Synthesize(form);

  const TLinearBitmap expected = CommandResult(original, {{"method", "source-match"},
                                                          {"texel-size", "7"},
                                                          {"mask", kFolder + "hole_mask.png"},
                                                          {"source", kFolder + "source_grey.png"}});
  EXPECT_FALSE(SamePixels(expected, original));
  EXPECT_TRUE(SamePixels(target.Document().Image(), expected));
  EXPECT_TRUE(form.ProgressLabel()->text().startsWith("Done  ("));
  testing::SaveDialogShot(form, "texture-synthesis");
}

TEST(TextureSynthFormTest, TheSelectionIsFilledByTheImagesOwnSearchAndResetUndoesIt) {
  TPlainImageWindow window(testing::LoadFixtureImage("texture/tiled.png"), FileName("tiled.png"));
  TImageDocument& document = window.Document();
  const TLinearBitmap original = document.Image();
  document.SetSelection(kHole);
  TTextureSynthForm form(window, {});
  EXPECT_EQ(form.MaskBox()->currentText(), "<Selection>");
  EXPECT_EQ(form.TargetBox()->currentText(), "Inside");
  EXPECT_EQ(form.SourceList()->count(), 0);
  form.MethodBox()->setCurrentIndex(0);  // Median: the sources do not apply
  EXPECT_FALSE(form.SourceList()->isEnabled());
  form.MethodBox()->setCurrentIndex(3);
  form.TexelSizeEdit()->setValue(9);
  Synthesize(form);
  const TLinearBitmap expected = CommandResult(original, {{"method", "source-match"}, {"texel-size", "9"}}, &kHole);
  EXPECT_TRUE(SamePixels(document.Image(), expected));
  Synthesize(form);  // a second run: still one step
  EXPECT_TRUE(form.Synthesized());
  EXPECT_EQ(document.UndoList().UndoCount(), 1u);
  EXPECT_EQ(document.ChangeCount(), 1);
  form.ResetButton()->click();
  EXPECT_TRUE(SamePixels(document.Image(), original));
}

// Stop ends the run at its next progress report; what it filled stays, and it is no "Done".
TEST(TextureSynthFormTest, StopEndsTheRunAndKeepsItsStep) {
  TPlainImageWindow window(testing::LoadFixtureImage("texture/tiled.png"), FileName("tiled.png"));
  TImageDocument& document = window.Document();
  document.SetSelection({40, 30, 79, 59});
  TTextureSynthForm form(window, {});
  form.SynthesizeButton()->click();
  EXPECT_EQ(form.SynthesizeButton()->text(), "&Stop");
  form.SynthesizeButton()->click();
  ASSERT_TRUE(testing::WaitUntil([&] { return !form.Running(); }, 60000));
  EXPECT_EQ(form.SynthesizeButton()->text(), "&Synthesize");
  EXPECT_FALSE(form.ProgressLabel()->text().startsWith("Done"));
  EXPECT_TRUE(form.Synthesized());
  EXPECT_EQ(document.UndoList().UndoCount(), 1u);
}

TEST(TextureSynthFormTest, WithoutASelectionGrowsFromTheCentrePixel) {
  TLinearBitmap seed(15, 11, TPixelFormat::Bgr24);
  seed.Fill(0);
  seed.SetPixelColor(7, 5, 0x40A0E0);
  TPlainImageWindow window(seed, "seed.png");
  TTextureSynthForm form(window, {});
  EXPECT_EQ(form.MaskBox()->currentText(), "<Center pixel>");
  EXPECT_EQ(form.TargetBox()->currentText(), "All");
  // Nothing known around one pixel to match: the dialog starts with Stocastic.
  EXPECT_EQ(form.MethodBox()->currentText(), "Stocastic");
  EXPECT_EQ(form.TexelSizeEdit()->value(), 3);
  Synthesize(form);
  TLinearBitmap expected(15, 11, TPixelFormat::Bgr24);
  expected.FillColor(0x40A0E0);
  EXPECT_TRUE(SamePixels(window.Document().Image(), expected));
}

}  // namespace
}  // namespace pixtrel
