#pragma once
// Where an image goes on a printed page: the printed size from the scale and the resolutions,
// centring, fitting and aligning. All lengths are printer pixels; the image's position is
// relative to the top-left corner of the printable area. Shared by the "Print" dialog and by
// pixtrel-cli print, so the page looks the same from both.
#include <cstdint>
#include <string>

namespace pixtrel {

// What a printer reports about its page, in printer pixels.
struct TPrinterMetrics {
  double dpiX = 300, dpiY = 300;          // resolution, pixels per inch
  int64_t offsetX = 0, offsetY = 0;       // physical offset of the printable area
  int64_t pageWidth = 0, pageHeight = 0;  // physical page
  int64_t printableWidth = 0, printableHeight = 0;
};

struct TPrintPlacement {
  static constexpr double kMinScale = 1, kMaxScale = 100000;
  double scalePercent = 100;
  int64_t posX = 0, posY = 0;
  bool centered = true;
  // Resolution of the image in pixels per inch; 0 prints one image pixel per printer pixel
  // horizontally at 100 %.
  double imageResolution = 0;
};

struct TPrintedSize {
  int64_t width = 0, height = 0;
};

enum class TPrintAlign { Left, Right, Top, Bottom };

inline constexpr int32_t kMinCopies = 1, kMaxCopies = 10000;

// The scale kept inside kMinScale..kMaxScale (a value that is not a number becomes kMinScale).
double ClampPrintScale(double scalePercent);

TPrintedSize PrintedSize(const TPrinterMetrics& printer, const TPrintPlacement& placement, int32_t imageWidth,
                         int32_t imageHeight);

// Centres the printed image on the physical page (not on the printable area).
void CenterOnPage(const TPrinterMetrics& printer, TPrintPlacement& placement, TPrintedSize printed);

// The largest scale at which the image fits the printable area; the image is centred at it.
void FitToPage(const TPrinterMetrics& printer, TPrintPlacement& placement, int32_t imageWidth, int32_t imageHeight);

// Puts the image against one edge of the printable area; "Center image" goes off.
void AlignOnPage(const TPrinterMetrics& printer, TPrintPlacement& placement, TPrintedSize printed, TPrintAlign align);

// Sets the scale (clamped); a centred image is centred again at the new size, a moved one stays.
void SetPrintScale(const TPrinterMetrics& printer, TPrintPlacement& placement, double scalePercent, int32_t imageWidth,
                   int32_t imageHeight);

// "12.3 cm x 4.5 cm": the printed size in centimetres, one decimal, locale-free.
std::string PrintedSizeLabel(const TPrinterMetrics& printer, TPrintedSize printed);

}  // namespace pixtrel
