/*
 * Builds the caption and status-bar strings of a document view from an image, its kind and a point
 * or a selection. PixelText and PositionStatusText both start from InsideImage, so a point off the
 * image or an image without pixels gives empty text, and PositionStatusText puts the coordinates
 * in front of PixelText. Decimals go through std::to_chars, so the decimal point does not depend
 * on the locale.
 */
#include "app/view/StatusTexts.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "app/operations/handlers/ImageKind.h"
#include "base/TextFormat.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// Fixed-point text with Decimals digits after the point, locale-free (like "%0.2f").
std::string FixedText(double value, int32_t decimals) {
  char buffer[64];
  // to_chars writes no terminator, so the string takes only the characters up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

bool InsideImage(const TLinearBitmap& image, TViewPoint point) {
  // HasImage is checked first so that the bounds are only compared against an image that has
  // pixels.
  return image.HasImage() && point.x >= 0 && point.y >= 0 && point.x < image.Width() && point.y < image.Height();
}

}  // namespace

std::string KindText(uint8_t kind) {
  switch (kind) {
    case kKindGrayImage: return "Grayscale";
    case kKindPaletteImage: return "256 colors";
    case kKindColorImage: return "24 bit";
    default: return "";
  }
}

std::string WindowCaption(const std::string& fileName, int32_t zoom, uint8_t kind) {
  return std::filesystem::path(fileName).filename().string() + " " + ZoomScaleText(zoom) + " " + KindText(kind);
}

std::string PixelText(const TLinearBitmap& image, uint8_t kind, TViewPoint point) {
  if (!InsideImage(image, point)) return "";
  if (kind == kKindGrayImage) return "g:" + IntToStr(image.GetPixelValue(point.x, point.y));
  // Any kind other than grayscale, palette or colour gives empty text.
  if (kind != kKindPaletteImage && kind != kKindColorImage) return "";
  const TColor color = image.GetPixelColor(point.x, point.y);
  return "r:" + IntToStr(RedOf(color)) + " g:" + IntToStr(GreenOf(color)) + " b:" + IntToStr(BlueOf(color));
}

std::string SelectionStatusText(const TSelectionRect& s) {
  // Any negative left, such as the free-form mask's -2, shows no selection text.
  if (s.left < 0) return "";
  // The difference is taken in 64 bits and made absolute, so corners in either order give the same
  // size, and +1 counts both edges: left 2 and right 5 give width 4.
  const int64_t width = std::llabs(int64_t{s.left} - s.right) + 1;
  const int64_t height = std::llabs(int64_t{s.top} - s.bottom) + 1;
  const double dx = static_cast<double>(s.right) - s.left;
  // Top minus bottom makes upward drags positive: (0,10) -> (10,0) gives dx 10, dy 10, angle 45.0
  // and length 14.1.
  const double dy = static_cast<double>(s.top) - s.bottom;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
  return "(" + IntToStr(s.left) + "," + IntToStr(s.top) + ") -> (" + IntToStr(s.right) + "," + IntToStr(s.bottom) +
         ")    " + IntToStr(width) + " x " + IntToStr(height) +
         "    W/H=" + FixedText(static_cast<double>(width) / static_cast<double>(height), 2) +
         "    Diagonal: len=" + FixedText(length, 1) + "; ang=" + FixedText(angle, 1) + "\u00B0";
}

std::string PositionStatusText(const TLinearBitmap& image, uint8_t kind, TViewPoint point) {
  if (!InsideImage(image, point)) return "";
  return IntToStr(point.x) + ";" + IntToStr(point.y) + "   " + PixelText(image, kind, point);
}

std::string SizeStatusText(int32_t width, int32_t height) { return IntToStr(width) + " x " + IntToStr(height); }

}  // namespace pixtrel
