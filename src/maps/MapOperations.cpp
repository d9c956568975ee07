/*
 * Offers the map classes' conversions and transforms as plain functions from images or maps to
 * maps. Images reach the maps through one of two readers. SampleSource passes colour formats on as
 * a Bgr24 copy for the maps' own Assign, while GrayLevels8 builds an 8-bit Indexed8 image for the
 * operations on 8-bit samples. The Fourier path pads to powers of two before transforming.
 */
#include "maps/MapOperations.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "maps/Fourier.h"

namespace pixtrel {

namespace {

bool IsGrayIndexed(const TLinearBitmap& image) {
  // Only the exact grey palette counts as grey; any other Indexed8 image is treated as a colour
  // image.
  return image.PixelFormat() == TPixelFormat::Indexed8 &&
         std::equal(kGrayPalette.begin(), kGrayPalette.end(), image.Palette());
}

// The image in a format the map conversions read by the grey rule: Bgrx32 and palette colour
// images as a Bgr24 copy, the rest as they are.
const TLinearBitmap& SampleSource(const TLinearBitmap& image, TLinearBitmap& copy) {
  const TPixelFormat format = image.PixelFormat();
  if (format == TPixelFormat::Bgrx32 || (format == TPixelFormat::Indexed8 && !IsGrayIndexed(image))) {
    // Copy belongs to the caller, so the returned reference stays valid in the caller's scope.
    copy.Assign(image);
    copy.ConvertTo(TPixelFormat::Bgr24);
    return copy;
  }
  return image;
}

// The image's 8-bit grey levels as an Indexed8 image.
TLinearBitmap GrayLevels8(const TLinearBitmap& image) {
  if (!image.HasImage()) RaiseUnsupportedPixelFormat();
  TLinearBitmap gray(image.Width(), image.Height(), TPixelFormat::Indexed8);
  const bool grayIndexed = IsGrayIndexed(image);
  for (int32_t y = 0; y < image.Height(); ++y) {
    uint8_t* row = gray.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x) {
      // A grey index is taken as it is; a Gray16 pixel gives its high byte, the second of its two
      // bytes.
      if (grayIndexed)
        row[x] = image.Row(y)[x];
      else if (image.PixelFormat() == TPixelFormat::Gray16)
        row[x] = image.Row(y)[2 * x + 1];
      else
        row[x] = GrayLevel(image.GetPixelColor(x, y));
    }
  }
  return gray;
}

}  // namespace

void ImageToMap(const TLinearBitmap& image, TFloatMap& map) {
  TLinearBitmap copy;
  map.Assign(SampleSource(image, copy));
}

void MapToImage(const TComplexMap& map, TLinearBitmap& image) {
  const int32_t part = map.IsReal() ? kPartReal : kPartAmplitude;
  map.ToBitmap(image, part, 0, 1, kScaleLinear);
  // ToBitmap's palette is replaced by the grey palette whenever an image was produced.
  if (image.HasImage()) std::copy(kGrayPalette.begin(), kGrayPalette.end(), image.Palette());
}

void FourierTransformOfImage(const TLinearBitmap& image, bool shift, TComplexMap& result) {
  TLinearBitmap copy;
  result.Assign(SampleSource(image, copy));
  PadForFourier(result);
  result.FFT2D(shift, kFourierForward);
}

void PadForFourier(TComplexMap& map) {
  // Width 1 and height 5 give width 2 and height 8.
  const int64_t width = std::max<int64_t>(2, NextPowerOfTwo(map.Width()));
  const int64_t height = NextPowerOfTwo(map.Height());
  // The sizes are computed in 64 bits, so overflow is caught before they are narrowed.
  if (width > INT32_MAX || height > INT32_MAX) RaiseOutOfMemory();
  CheckMapSize(width, height, map.ElementSize());
  // The canvas is anchored at 0, 0, so the zero padding goes to the right and bottom.
  map.ResizeCanvas(static_cast<int32_t>(width), static_cast<int32_t>(height), 0, 0);
}

void InverseFourierTransform(TComplexMap& map, bool shift) { map.FFT2D(shift, kFourierInverse); }

void DiscreteCosineTransformOfImage(const TLinearBitmap& image, TFloatMap& result) {
  // The image is read into a map of doubles by the grey rule, and the forward transform then runs
  // in place on the rows and columns.
  ImageToMap(image, result);
  result.DCTRowsColumns(false);
}

void InverseDiscreteCosineTransform(TFloatMap& map) { map.DCTRowsColumns(true); }

void DistanceTransformOfImage(const TLinearBitmap& image, uint8_t background, TComplexMap& result) {
  result.DistanceTransform(GrayLevels8(image), background);
}

void FloatingPointMapOfImage(const TLinearBitmap& image, TComplexMap& result) { result.Assign(GrayLevels8(image)); }

void StatisticsMapOfImage(const TLinearBitmap& image, int32_t windowSize, TComplexMap& result) {
  result.StatisticsMap(GrayLevels8(image), windowSize);
}

}  // namespace pixtrel
