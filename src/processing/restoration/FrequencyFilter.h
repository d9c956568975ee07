#pragma once
// The frequency-domain filter: the centred Fourier spectrum of an image's luminance, round regions
// of it erased (each mirrored through the centre, so the back-transform stays real), and the
// amplitude of the back-transform written into the image. The dialog and pixtrel-cli share
// FrequencyFilter, which takes the erased regions as a list of circles.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

class TLinearBitmap;
class TComplexMap;

// A round region of the centred spectrum: centre column X, row Y (rounded to whole elements) and
// radius R in elements.
struct TSpectrumCircle {
  double x = 0;
  double y = 0;
  int32_t r = 0;
  bool operator==(const TSpectrumCircle&) const = default;
};

// "x,y,r;x,y,r" (blanks allowed, an empty text is no circle). A malformed item raises Exception
// "Invalid spectrum region: " + the item.
std::vector<TSpectrumCircle> ParseSpectrumCircles(std::string_view text);
std::string FormatSpectrumCircles(const std::vector<TSpectrumCircle>& circles);

// The centred spectrum of an Indexed8 plane, padded first to power-of-two sizes (PeriodicPadding).
// Raises "Invalid bitmap size" for a plane below 2 x 2.
void CenteredSpectrum(const TLinearBitmap& plane, TComplexMap& spectrum);

// Zeroes a disc of radius R centred on (A, B) in a map or an Indexed8 image, clipped to it: for
// f = 0 ... R the half-chord g = round(sqrt(R^2 - f^2)) gives the span a - g ... a + g - 1 in rows
// b - f and b + f.
void EraseDisc(TComplexMap& map, int32_t a, int32_t b, int32_t r);
void EraseDisc(TLinearBitmap& image, int32_t a, int32_t b, int32_t r);
// Erases Circle and its mirror image through the spectrum's centre (W - x, H - y).
void EraseMirrored(TComplexMap& spectrum, const TSpectrumCircle& circle);

// Transforms the centred Spectrum back; its amplitude (rounded, clamped to 0 ... 255) becomes
// Plane's pixels, cut to Width x Height.
void PlaneFromSpectrum(const TComplexMap& spectrum, TLinearBitmap& plane, int32_t width, int32_t height);

// The whole filter on an Indexed8 or Bgr24 Image (only the luminance of a colour image changes).
// No circles: the image stays as it is. Raises "Invalid bitmap size" below 2 x 2.
void FrequencyFilter(TLinearBitmap& image, const std::vector<TSpectrumCircle>& circles);

// The lower half of the spectrum's logarithmic amplitude as the dialog shows it: rows H/2 ... H - 1
// become rows 0 ... H/2 - 1 of an Indexed8 grey image; ViewScale s sets the top of the range to
// 100000 / (e^s (W + H)).
void RenderSpectrumHalf(const TComplexMap& spectrum, int32_t viewScale, TLinearBitmap& display);

}  // namespace pixtrel
