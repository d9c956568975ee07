// Page layout of printing, against cases worked by hand: printed size from scale and the two
// resolutions, centring on the physical page, fitting, aligning and the size label.
#include "app/print/PrintLayout.h"

#include <gtest/gtest.h>

namespace pixtrel {
namespace {

// 600 x 300 dpi, a 50/40 pixel unprintable margin at the left/top.
TPrinterMetrics WidePrinter() {
  TPrinterMetrics printer;
  printer.dpiX = 600;
  printer.dpiY = 300;
  printer.offsetX = 50;
  printer.offsetY = 40;
  printer.pageWidth = 5100;
  printer.pageHeight = 3300;
  printer.printableWidth = 5000;
  printer.printableHeight = 3200;
  return printer;
}

// A portrait page at 300 dpi with 25-pixel margins.
TPrinterMetrics PortraitPrinter() {
  TPrinterMetrics printer;
  printer.offsetX = printer.offsetY = 25;
  printer.pageWidth = 2550;
  printer.pageHeight = 3300;
  printer.printableWidth = 2500;
  printer.printableHeight = 3250;
  return printer;
}

TEST(PrintLayoutTest, PrintedSizeAndCentreFollowScaleAndResolutions) {
  struct Case {
    double scale, resolution;
    int64_t width, height, posX, posY;
  };
  // Image 400 x 300 on WidePrinter. Without a resolution one pixel is one printer pixel wide and
  // dpiY/dpiX = 1/2 as tall; with R = 200 it is 600/200 wide and 300/200 tall.
  const Case cases[] = {
      {100, 0, 400, 150, (5100 - 400) / 2 - 50, (3300 - 150) / 2 - 40},
      {50, 0, 200, 75, (5100 - 200) / 2 - 50, (3300 - 75) / 2 - 40},
      {33, 0, 132, 50, 2434, 1585},  // 49.5 rounds to even
      {100, 200, 1200, 450, 1900, 1385},
      {250, 600, 1000, 375, 2000, 1422},
  };
  const TPrinterMetrics printer = WidePrinter();
  for (const Case& c : cases) {
    TPrintPlacement placement;
    placement.imageResolution = c.resolution;
    SetPrintScale(printer, placement, c.scale, 400, 300);
    const TPrintedSize printed = PrintedSize(printer, placement, 400, 300);
    EXPECT_EQ(printed.width, c.width) << c.scale << "% R=" << c.resolution;
    EXPECT_EQ(printed.height, c.height) << c.scale << "% R=" << c.resolution;
    EXPECT_EQ(placement.posX, c.posX) << c.scale << "% R=" << c.resolution;
    EXPECT_EQ(placement.posY, c.posY) << c.scale << "% R=" << c.resolution;
  }
}

TEST(PrintLayoutTest, FitFillsThePrintableAreaAndCentres) {
  struct Case {
    TPrinterMetrics printer;
    double resolution;
    int32_t imageWidth, imageHeight;
    double scale;
    int64_t width, height, posX, posY;
  };
  const Case cases[] = {
      // Landscape image, portrait page: as wide as the printable area (2500 / 600).
      {PortraitPrinter(), 0, 600, 400, 2500.0 / 6, 2500, 1667, 0, (3300 - 1667) / 2 - 25},
      // Height limits: 3250 / 1000 < 2500 / 100.
      {PortraitPrinter(), 0, 100, 1000, 325, 325, 3250, (2550 - 325) / 2 - 25, 0},
      // Width limits at 600 x 300 dpi: min(3200/300 * 2, 5000/400) = 12.5.
      {WidePrinter(), 0, 400, 300, 1250, 5000, 1875, 0, 672},
      // The same with R = 200: the scale shrinks by 200/600, the printed size stays.
      {WidePrinter(), 200, 400, 300, 1250.0 / 3, 5000, 1875, 0, 672},
  };
  for (const Case& c : cases) {
    TPrintPlacement placement;
    placement.imageResolution = c.resolution;
    placement.centered = false;
    FitToPage(c.printer, placement, c.imageWidth, c.imageHeight);
    const TPrintedSize printed = PrintedSize(c.printer, placement, c.imageWidth, c.imageHeight);
    EXPECT_TRUE(placement.centered);
    EXPECT_NEAR(placement.scalePercent, c.scale, 1e-9) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(printed.width, c.width) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(printed.height, c.height) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(placement.posX, c.posX) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(placement.posY, c.posY) << c.imageWidth << "x" << c.imageHeight;
  }
}

TEST(PrintLayoutTest, AlignAndMoveKeepTheirPlaceWhenTheSizeChanges) {
  const TPrinterMetrics printer = WidePrinter();
  TPrintPlacement placement;
  SetPrintScale(printer, placement, 100, 400, 300);
  const TPrintedSize printed = PrintedSize(printer, placement, 400, 300);
  AlignOnPage(printer, placement, printed, TPrintAlign::Right);
  AlignOnPage(printer, placement, printed, TPrintAlign::Bottom);
  EXPECT_EQ(placement.posX, 5000 - 400);
  EXPECT_EQ(placement.posY, 3200 - 150);
  EXPECT_FALSE(placement.centered);
  AlignOnPage(printer, placement, printed, TPrintAlign::Left);
  AlignOnPage(printer, placement, printed, TPrintAlign::Top);
  EXPECT_EQ(placement.posX, 0);
  EXPECT_EQ(placement.posY, 0);

  // A moved image (centring off) stays where it is when the scale changes.
  placement.posX = 123;
  placement.posY = 45;
  SetPrintScale(printer, placement, 300, 400, 300);
  EXPECT_EQ(placement.posX, 123);
  EXPECT_EQ(placement.posY, 45);
  EXPECT_EQ(PrintedSize(printer, placement, 400, 300).width, 1200);
}

TEST(PrintLayoutTest, ScaleIsClampedAndLabelIsInCentimetres) {
  EXPECT_EQ(ClampPrintScale(0), 1);
  EXPECT_EQ(ClampPrintScale(-5), 1);
  EXPECT_EQ(ClampPrintScale(1e9), 100000);
  EXPECT_EQ(ClampPrintScale(0.0 / 0.0), 1);
  EXPECT_EQ(ClampPrintScale(250.5), 250.5);

  // 400 px at 600 dpi = 1.693 cm; 150 px at 300 dpi = 1.27 cm.
  EXPECT_EQ(PrintedSizeLabel(WidePrinter(), {400, 150}), "1.7 cm x 1.3 cm");
  EXPECT_EQ(PrintedSizeLabel(PortraitPrinter(), {2480, 3508}), "21.0 cm x 29.7 cm");
}

}  // namespace
}  // namespace pixtrel
