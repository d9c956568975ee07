/*
 * Removes chosen frequencies from an image's luminance. Circles are written as "x,y,r" items
 * joined by ';'. The luminance plane is padded to powers of two and transformed with the zero
 * frequency at the centre. Each circle is then zeroed together with its point mirror through the
 * centre, and the inverse transform's amplitude, cut back to the image size, replaces the
 * luminance. RenderSpectrumHalf draws the lower half of a spectrum on a logarithmic scale. The
 * bitmap EraseDisc erases exactly the spans that the spectrum version zeroes.
 */
#include "processing/restoration/FrequencyFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "maps/Fourier.h"
#include "processing/restoration/LuminancePlane.h"
#include "processing/restoration/PeriodicPadding.h"

namespace pixtrel {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A coordinate far outside any spectrum only wastes a loop; one beyond this cannot be meant.
constexpr double kCoordinateLimit = 1e6;

// Example: "12.5, 40, 3" gives x 12.5, y 40, r 3. A wrong field count, a radius below 1 or a value
// past the limit throws with the item's text. The radius limit keeps the int32 cast exact.
TSpectrumCircle ParseCircle(std::string_view item) {
  const std::vector<std::string_view> fields = SplitOn(item, ',');
  TSpectrumCircle circle;
  int64_t radius = 0;
  const bool valid = fields.size() == 3 && TryStrToFloat(TrimBlanks(fields[0]), circle.x) &&
                     TryStrToFloat(TrimBlanks(fields[1]), circle.y) && TryStrToInt(TrimBlanks(fields[2]), radius) &&
                     std::abs(circle.x) <= kCoordinateLimit && std::abs(circle.y) <= kCoordinateLimit && radius >= 1 &&
                     radius <= kCoordinateLimit;
  if (!valid) throw Exception("Invalid spectrum region: " + std::string(item));
  circle.r = static_cast<int32_t>(radius);
  return circle;
}

// The spans of a disc, as the pen erases them: Zero(row, first, length) for each row inside.
template <typename ZeroSpan>
void ForEachDiscSpan(int32_t a, int32_t b, int32_t r, int32_t width, int32_t height, ZeroSpan zero) {
  // For each row offset f, the half-width is g = round(sqrt(r^2 - f^2)), and the span covers a - g
  // up to a + g - 1. Example with r = 3 and f = 1: g = 3 and the length is 6. At f = r the length
  // is 0, so rows b +- r stay untouched, and at f = 0 the same row is zeroed twice.
  for (int32_t f = 0; f <= r; ++f) {
    const int32_t g = RoundToInt(std::sqrt(static_cast<double>(r) * r - static_cast<double>(f) * f));
    int32_t start = a - g;
    int32_t length = 2 * g;
    // The span is clipped on the left. Example: a = 1 and g = 3 cover -2..3 and keep 0..3, a
    // length of 4.
    if (start < 0) {
      start = 0;
      length = a + g;
    }
    // The span is clipped on the right. A start at or past the width leaves no length, and the row
    // is skipped.
    length = std::min(length, width - start);
    if (length <= 0) continue;
    for (const int32_t row : {b - f, b + f})
      if (row >= 0 && row < height) zero(row, start, length);
  }
}

}  // namespace

std::vector<TSpectrumCircle> ParseSpectrumCircles(std::string_view text) {
  std::vector<TSpectrumCircle> circles;
  // Blank items, such as one after a trailing ';', are skipped. One invalid item makes the whole
  // parse throw.
  for (const std::string_view item : SplitOn(text, ';'))
    if (!TrimBlanks(item).empty()) circles.push_back(ParseCircle(item));
  return circles;
}

std::string FormatSpectrumCircles(const std::vector<TSpectrumCircle>& circles) {
  std::string text;
  for (const TSpectrumCircle& circle : circles) {
    if (!text.empty()) text += ';';
    // The text is written without spaces, in the form ParseSpectrumCircles reads back.
    text += FloatToStr(circle.x) + ',' + FloatToStr(circle.y) + ',' + IntToStr(circle.r);
  }
  return text;
}

void CenteredSpectrum(const TLinearBitmap& plane, TComplexMap& spectrum) {
  if (plane.Width() < 2 || plane.Height() < 2) RaiseInvalidBitmapSize();
  // The plane is copied because padding changes the bitmap it is given.
  TLinearBitmap padded(plane);
  PadPlaneToPowerOfTwo(padded);
  spectrum.FFTFromBitmap(padded, true);
}

void EraseDisc(TComplexMap& map, int32_t a, int32_t b, int32_t r) {
  ForEachDiscSpan(a, b, r, map.Width(), map.Height(), [&](int32_t row, int32_t start, int32_t length) {
    std::fill_n(map.RowAt(row) + start, length, TComplex{0, 0});
  });
}

void EraseDisc(TLinearBitmap& image, int32_t a, int32_t b, int32_t r) {
  ForEachDiscSpan(a, b, r, image.Width(), image.Height(), [&](int32_t row, int32_t start, int32_t length) {
    std::fill_n(image.Row(row) + start, length, uint8_t{0});
  });
}

void EraseMirrored(TComplexMap& spectrum, const TSpectrumCircle& circle) {
  const int32_t x = RoundToInt(circle.x);
  const int32_t y = RoundToInt(circle.y);
  EraseDisc(spectrum, x, y, circle.r);
  // A real image's spectrum is conjugate-symmetric about the centre, so the mirror disc is erased
  // too, keeping the inverse transform real. Example: with width 256, x = 100 is mirrored at 156.
  EraseDisc(spectrum, spectrum.Width() - x, spectrum.Height() - y, circle.r);
}

void PlaneFromSpectrum(const TComplexMap& spectrum, TLinearBitmap& plane, int32_t width, int32_t height) {
  TComplexMap image(spectrum);
  image.FFT2D(true, kFourierInverse);
  TLinearBitmap full;
  image.ToBitmap(full, kPartAmplitude, 255, 0, kScaleLinear);
  plane.Allocate(width, height, TPixelFormat::Indexed8);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), plane.Palette());
  // Only the top-left width x height of the inverse transform is kept, which drops the padding.
  for (int32_t y = 0; y < height; ++y) std::memcpy(plane.Row(y), full.Row(y), static_cast<size_t>(width));
}

void FrequencyFilter(TLinearBitmap& image, const std::vector<TSpectrumCircle>& circles) {
  if (image.Width() < 2 || image.Height() < 2) RaiseInvalidBitmapSize();
  // With no circles, the image is left untouched and no transform is made.
  if (circles.empty()) return;
  TLuminancePlanes planes(image);
  TComplexMap spectrum;
  CenteredSpectrum(planes.Working(), spectrum);
  for (const TSpectrumCircle& circle : circles) EraseMirrored(spectrum, circle);
  // The working plane's transform is already taken, so the plane can be overwritten with the
  // filtered result and written back.
  TLinearBitmap& working = planes.Working();
  PlaneFromSpectrum(spectrum, working, image.Width(), image.Height());
  planes.WriteInto(image);
}

void RenderSpectrumHalf(const TComplexMap& spectrum, int32_t viewScale, TLinearBitmap& display) {
  // Example: viewScale 0 on a 512 x 512 spectrum gives a top of about 97.7. Each step up in
  // viewScale divides it by e, about 2.718.
  const double top = 100000.0 / (std::exp(static_cast<double>(viewScale)) * (spectrum.Width() + spectrum.Height()));
  TLinearBitmap full;
  spectrum.ToBitmap(full, kPartAmplitude, top, 0, kScaleLogarithmic);
  // Only the rows from the centre down are drawn; for a real image's spectrum, the upper half
  // mirrors them.
  const int32_t half = spectrum.Height() / 2;
  display.Allocate(spectrum.Width(), half, TPixelFormat::Indexed8);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), display.Palette());
  for (int32_t y = 0; y < half; ++y)
    std::memcpy(display.Row(y), full.Row(y + half), static_cast<size_t>(spectrum.Width()));
}

}  // namespace pixtrel
