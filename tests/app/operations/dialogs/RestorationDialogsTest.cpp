/*
 * Tests the restoration dialogs' rules. Pen strokes on the frequency filter's half-height spectrum
 * display become spectrum circles. Restoration settings round-trip through the command's parameter
 * values. The incremental restoration preview, continued over several calls, equals one full run,
 * and a change of settings makes it start over.
 */
#include <gtest/gtest.h>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/FrequencyFilterDialogModel.h"
#include "app/operations/dialogs/RestorationDialogModel.h"
#include "app/operations/dialogs/RestorationPreview.h"
#include "app/operations/handlers/RestorationHandlers.h"
#include "image/LinearBitmap.h"
#include "processing/restoration/ImageRestoration.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::LoadFixtureImage;
using testing::SamePixels;

TEST(FrequencyFilterDialogModel, PenStrokesBecomeSpectrumCircles) {
  // A 256 x 256 image gives a 256 x 128 display, so only half the spectrum rows are shown.
  TFrequencyFilterDialogModel model(testing::RandomImage(256, 256, TPixelFormat::Indexed8, 3));
  ASSERT_EQ(model.Display().Width(), 256);
  ASSERT_EQ(model.Display().Height(), 128);
  // A panel twice the display's size: panel point (2x, 2y) is display point (x, y) up to rounding.
  const int32_t width = 511, height = 255;
  // Panel point (20, 40) is display point (10, 20), and the circle's centre lands at spectrum row
  // 148.
  model.PenDown(20, 40, width + 1, height + 1, 4);
  // The display's row 20 is the spectrum's row 20 + 128.
  ASSERT_EQ(model.Circles().size(), 1u);
  EXPECT_EQ(model.Circles()[0], (TSpectrumCircle{.x = 10, .y = 148, .r = 4}));
  // Stamping paints the display pixel under the pen with 0.
  EXPECT_EQ(model.Display().Row(20)[10], 0);
  EXPECT_TRUE(model.Modified());
  // A fast move stamps unit steps back towards the previous point; holding still stamps nothing new.
  model.PenMove(28, 40, width + 1, height + 1, 4);
  model.PenMove(28, 40, width + 1, height + 1, 4);
  std::vector<double> columns;
  for (const TSpectrumCircle& circle : model.Circles()) columns.push_back(circle.x);
  EXPECT_EQ(columns, (std::vector<double>{10, 14, 13, 12, 11}));
  // The regions text lists circles as x,y,r joined by semicolons, in stamping order.
  EXPECT_EQ(model.RegionsText(), "10,148,4;14,148,4;13,148,4;12,148,4;11,148,4");
  // Marking the state as previewed clears Modified until the next stroke.
  model.MarkPreviewed();
  EXPECT_FALSE(model.Modified());
}

TEST(RestorationDialogModel, ValuesCarryEverySetting) {
  // Every field differs from its default, so a field that is dropped by the store or the read
  // breaks the equality.
  TRestorationSettings settings{.model = TRestorationModel::MatrixFile,
                                .verticalLength = 7.5,
                                .horizontalLength = 3,
                                .verticalFilter = "r",
                                .horizontalFilter = "c",
                                .rows = 9,
                                .columns = 11,
                                .matrixFilter = "d",
                                .radius = 3.5,
                                .spread = 1.5,
                                .details = 12,
                                .scaling = 80,
                                .quadMirror = true,
                                .fileName = "/tmp/k.txt",
                                .normalize = false};
  // The values are built from the deconvolution command's own parameter list, so only keys it
  // declares are used.
  TParameterValues values(CommandRow(TCommandId::RestorationByDeconvolution).parameters);
  StoreRestorationValues(settings, 17, values);
  EXPECT_EQ(RestorationSettingsFrom(values), settings);
  EXPECT_EQ(values.Integer("iterations"), 17);
  // The default settings equal value-initialised settings.
  EXPECT_EQ(DefaultRestorationSettings(), TRestorationSettings{});
}

TEST(RestorationPreview, ContinuedPreviewsEqualOneRunAndChangesStartOver) {
  const TLinearBitmap image = LoadFixtureImage("restoration/scene_gauss2.png");
  const TRestorationSettings gauss{.model = TRestorationModel::GaussBlur, .spread = 2.5};
  TRestorationPreview preview;
  TLinearBitmap shown;
  // Zero iterations show the input unchanged.
  preview.Compute(image, shown, gauss, 0);
  EXPECT_TRUE(SamePixels(shown, image));
  // Continuing from 2 to 5 iterations adds steps rather than restarting: five step lengths in
  // total, with the same pixels as one RestoreImage run of 5.
  preview.Compute(image, shown, gauss, 2);
  preview.Compute(image, shown, gauss, 5);
  EXPECT_EQ(preview.StepLengths().size(), 5u);
  TLinearBitmap expected(image);
  RestoreImage(expected, gauss, 5);
  EXPECT_TRUE(SamePixels(shown, expected));

  TRestorationSettings other = gauss;
  other.spread = 1.5;
  // A changed spread discards the earlier steps, so 3 steps are kept and not 8, and the result
  // matches a fresh run of 3.
  preview.Compute(image, shown, other, 3);
  EXPECT_EQ(preview.StepLengths().size(), 3u);
  expected = image;
  RestoreImage(expected, other, 3);
  EXPECT_TRUE(SamePixels(shown, expected));
}

}  // namespace
}  // namespace pixtrel
