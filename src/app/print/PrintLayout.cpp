/*
 * Computes where and how large an image prints, and the centimetre label for that size.
 * SetPrintScale is the shared path: it clamps the scale and re-centres only while centered is set.
 * FitToPage computes the fitting scale, sets centered and goes through SetPrintScale. AlignOnPage
 * clears centered, so a later scale change keeps the aligned position.
 */
#include "app/print/PrintLayout.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

constexpr double kCentimetresPerInch = 2.54;

// One decimal, rounded halves to even, without the locale's decimal separator.
std::string OneDecimal(double value) {
  // The sign is added by hand because a whole part of 0 loses it. For -0.3, tenths is -3 and whole
  // is 0, giving "-0.3"; for -1.3, whole is -1 and tenth 3, giving "-1.3".
  const int64_t tenths = RoundToInt64(value * 10);
  const int64_t whole = tenths / 10, tenth = std::abs(tenths % 10);
  return std::string(tenths < 0 && whole == 0 ? "-" : "") + IntToStr(whole) + "." + IntToStr(tenth);
}

}  // namespace

double ClampPrintScale(double scalePercent) {
  // std::clamp passes NaN through unchanged because every comparison with it is false, so NaN is
  // mapped here first.
  if (std::isnan(scalePercent)) return TPrintPlacement::kMinScale;
  return std::clamp(scalePercent, TPrintPlacement::kMinScale, TPrintPlacement::kMaxScale);
}

TPrintedSize PrintedSize(const TPrinterMetrics& printer, const TPrintPlacement& placement, int32_t imageWidth,
                         int32_t imageHeight) {
  const double scale = placement.scalePercent / 100;
  const double resolution = placement.imageResolution;
  // Without an image resolution a pixel is one printer pixel wide and as tall as the printer's
  // aspect makes a square.
  const double widthInPrinterPixels = resolution == 0 ? imageWidth : imageWidth * printer.dpiX / resolution;
  // Without a resolution a row takes dpiY / dpiX printer rows: 2 on a 300 x 600 dpi printer.
  const double verticalRatio = printer.dpiY / (resolution == 0 ? printer.dpiX : resolution);
  return {RoundToInt64(scale * widthInPrinterPixels), RoundToInt64(imageHeight * scale * verticalRatio)};
}

void CenterOnPage(const TPrinterMetrics& printer, TPrintPlacement& placement, TPrintedSize printed) {
  // The image is centred on the physical page, and subtracting the offset expresses the result
  // relative to the printable area; odd differences truncate.
  placement.posX = (printer.pageWidth - printed.width) / 2 - printer.offsetX;
  placement.posY = (printer.pageHeight - printed.height) / 2 - printer.offsetY;
}

void FitToPage(const TPrinterMetrics& printer, TPrintPlacement& placement, int32_t imageWidth, int32_t imageHeight) {
  if (imageWidth <= 0 || imageHeight <= 0) return;
  // Each ratio is in percent. The height ratio is multiplied by dpiX / dpiY to undo the vertical
  // ratio of PrintedSize. Printable 2400 x 3000 and an image of 1200 x 1000 at equal dpi give
  // min(300, 200) = 200 %.
  double fit = 100 * std::min(static_cast<double>(printer.printableHeight) / imageHeight * printer.dpiX / printer.dpiY,
                              static_cast<double>(printer.printableWidth) / imageWidth);
  // With 150 ppi on 300 dpi, 100 % already doubles the width, so the fit halves: 200 % becomes 100
  // %.
  if (placement.imageResolution != 0) fit *= placement.imageResolution / printer.dpiX;
  // centered is set first so that SetPrintScale re-centres at the new scale.
  placement.centered = true;
  SetPrintScale(printer, placement, fit, imageWidth, imageHeight);
}

void AlignOnPage(const TPrinterMetrics& printer, TPrintPlacement& placement, TPrintedSize printed, TPrintAlign align) {
  switch (align) {
    case TPrintAlign::Left: placement.posX = 0; break;
    // Each case sets one axis only; Right and Bottom go negative when the image is larger than the
    // printable area.
    case TPrintAlign::Right: placement.posX = printer.printableWidth - printed.width; break;
    case TPrintAlign::Top: placement.posY = 0; break;
    case TPrintAlign::Bottom: placement.posY = printer.printableHeight - printed.height; break;
  }
  placement.centered = false;
}

void SetPrintScale(const TPrinterMetrics& printer, TPrintPlacement& placement, double scalePercent, int32_t imageWidth,
                   int32_t imageHeight) {
  placement.scalePercent = ClampPrintScale(scalePercent);
  if (placement.centered) CenterOnPage(printer, placement, PrintedSize(printer, placement, imageWidth, imageHeight));
}

std::string PrintedSizeLabel(const TPrinterMetrics& printer, TPrintedSize printed) {
  // Example: 1181 pixels at 300 dpi are 3.937 in, which is 9.9998 cm and shows as "10.0".
  return OneDecimal(static_cast<double>(printed.width) / printer.dpiX * kCentimetresPerInch) + " cm x " +
         OneDecimal(static_cast<double>(printed.height) / printer.dpiY * kCentimetresPerInch) + " cm";
}

}  // namespace pixtrel
