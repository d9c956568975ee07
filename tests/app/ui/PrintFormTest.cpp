// The "Print" dialog: its layout controls act on the placement, and printing to a PDF file puts
// the image where the page preview shows it.
#include "app/ui/dialogs/PrintForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <cstdlib>

#include "app/ui/dialogs/PrintPagePreview.h"
#include "support/PdfRender.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

// Four vertical bands of distinct colours, 5 pixels each.
TLinearBitmap Bands() {
  TLinearBitmap image(20, 10, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      uint8_t* pixel = image.Row(y) + 3 * x;
      pixel[0] = static_cast<uint8_t>(x / 5 * 80);
      pixel[1] = static_cast<uint8_t>(y < 5 ? 30 : 220);
      pixel[2] = 100;
    }
  return image;
}

TEST(PrintFormTest, FitAlignAndMoveChangeThePlacement) {
  const TLinearBitmap image = Bands();
  TPrintForm form(image, 0);
  form.SetPdfFile("unused.pdf");
  const TPrinterMetrics& metrics = form.Metrics();
  ASSERT_GT(metrics.printableWidth, 0);

  form.Fit();
  EXPECT_TRUE(form.CenterBox()->isChecked());
  EXPECT_EQ(PrintedSize(metrics, form.Placement(), 20, 10).width, metrics.printableWidth);
  EXPECT_NEAR(form.SizeEdit()->value(), form.Placement().scalePercent, 0.05);

  form.Align(TPrintAlign::Bottom);
  EXPECT_FALSE(form.CenterBox()->isChecked());
  const TPrintedSize printed = PrintedSize(metrics, form.Placement(), 20, 10);
  EXPECT_EQ(form.Placement().posY, metrics.printableHeight - printed.height);

  // Dragging the image moves it and takes centring off; a new size keeps the place.
  form.Preview()->resize(400, 500);
  emit form.Preview()->Moved(100, 200);
  form.SizeEdit()->setValue(500);
  EXPECT_EQ(form.Placement().posX, 100);
  EXPECT_EQ(form.Placement().posY, 200);
  EXPECT_EQ(form.Placement().scalePercent, 500);
}

// Prints the bands against the printable area's top-left corner to a PDF and checks where they land.
void PrintBandsAndCheck(bool softwareInterpolation) {
  testing::TempDir dir;
  const std::string pdf = (dir.Path() / "page.pdf").string();
  const TLinearBitmap image = Bands();
  TPrintForm form(image, 0);
  form.SetPdfFile(QString::fromStdString(pdf));
  form.InterpolationBox()->setChecked(softwareInterpolation);
  const TPrinterMetrics metrics = form.Metrics();
  // Six rendered pixels per image pixel at 150 dpi.
  const double printerPixelsPerImagePixel = 6 * metrics.dpiX / testing::kPdfRenderDpi;
  form.SizeEdit()->setValue(100 * printerPixelsPerImagePixel);
  form.Align(TPrintAlign::Left);
  form.Align(TPrintAlign::Top);
  form.PrintCopies(1);

  const TLinearBitmap page = testing::RenderPdfPage(pdf, (dir.Path() / "page").string());
  const int32_t left = static_cast<int32_t>(metrics.offsetX * testing::kPdfRenderDpi / metrics.dpiX);
  const int32_t top = static_cast<int32_t>(metrics.offsetY * testing::kPdfRenderDpi / metrics.dpiY);
  // The middle of each band in each half: Qt's PDF engine may store the picture as JPEG, whose
  // error is small away from the bands' edges and far below the steps of 80.
  for (const int32_t y : {1, 2, 7, 8})
    for (const int32_t x : {2, 7, 12, 17}) {
      const uint8_t* rendered = page.Row(top + 6 * y + 3) + 3 * (left + 6 * x + 3);
      const uint8_t* source = image.Row(y) + 3 * x;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(rendered[c], source[c], 16) << x << "," << y << " channel " << c;
    }
  // White around it.
  EXPECT_EQ(page.Row(top + 6 * 10 + 3)[3 * (left + 3)], 255);
  EXPECT_EQ(page.Row(top + 3)[3 * (left + 6 * 20 + 3)], 255);
}

TEST(PrintFormTest, PrintToPdfPutsTheImageAtItsPlace) {
  // The printer stretches the image itself, or it gets the image resized to the printed size.
  for (const bool softwareInterpolation : {false, true}) {
    SCOPED_TRACE(softwareInterpolation ? "software interpolation" : "printer stretches");
    PrintBandsAndCheck(softwareInterpolation);
  }
}

}  // namespace
}  // namespace pixtrel
