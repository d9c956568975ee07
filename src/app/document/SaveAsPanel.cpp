/*
 * Builds the summary text for the Save as dialog from the image's size, pixel format and row
 * storage.
 */
#include "app/document/SaveAsPanel.h"

#include <cstdio>

#include "app/translation/ResourceStrings.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {

// One or two decimals: "0.0#".
std::string OneOrTwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string result(text);
  // Only one trailing zero is dropped: 1.50 gives "1.5" and 1.00 gives "1.0".
  if (result.back() == '0') result.pop_back();
  return result;
}

}  // namespace

std::string SaveAsPanelText(const TLinearBitmap& image) {
  const int64_t width = image.Width();
  const int64_t height = image.Height();
  // Widened to 64 bits before multiplying, and rounded to the nearest kilobyte: 1536 bytes gives
  // (1536 + 512) / 1024 = 2.
  const int64_t kilobytes = (int64_t{image.BytesPerLine()} * height + 512) / 1024;
  return LoadResString(TResId::SDimensions) + " " + IntToStr(width) + " x " + IntToStr(height) + "\n" +
         OneOrTwoDecimals(static_cast<double>(width * height) / 1e6) + " Mp\n\n" + LoadResString(TResId::SPixelFormat) +
         " " + (image.PixelFormat() == TPixelFormat::Bgr24 ? "24 bit" : "8 bit") + "\n\n" +
         LoadResString(TResId::SUncompressedSize) + " " + IntToStr(kilobytes) + " kb";
}

}  // namespace pixtrel
