/*
 * Maps the Resize dialog's method numbers to captions, command-line names and resize routines.
 * kCaptions is indexed by the TResizeMethod values, so names are derived from captions, and
 * FindResizeMethod searches by regenerating each name. ResizeWithMethod checks the number, forces
 * pixel resize where needed and dispatches to the in-place routines, each of which builds its
 * result separately before replacing Bitmap.
 */
#include "processing/resize/ResizeMethods.h"

#include <array>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "processing/resize/CubicSplineResample.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
#include "processing/resize/PixelResize.h"
#include "processing/resize/ResizeBitmap.h"
#include "processing/resize/WienerEnlarge.h"

namespace pixtrel {

namespace {

constexpr std::array<std::string_view, 8> kCaptions = {
    "Bilinear interpolation", "Pixel resize", "Wiener filter, M=4", "Wiener filter, M=6",
    "Lanczos, a=2",           "Lanczos, a=3", "Bicubic spline",     "Cardinal sine (sinc)"};

[[noreturn]] void RaiseNotImplemented() { throw Exception("Not implemented"); }

}  // namespace

std::span<const std::string_view> ResizeMethodCaptions() { return kCaptions; }

// at throws std::out_of_range for a value outside the eight entries.
std::string ResizeMethodName(TResizeMethod method) { return HyphenatedName(kCaptions.at(static_cast<size_t>(method))); }

int32_t FindResizeMethod(std::string_view name) {
  for (size_t i = 0; i < kCaptions.size(); ++i)
    if (ResizeMethodName(static_cast<TResizeMethod>(i)) == name) return static_cast<int32_t>(i);
  return -1;
}

void ResizeWithMethod(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma, int32_t method) {
  // The number is checked before the size test, so an unknown method raises even when nothing
  // would change.
  if (method < 0 || method >= static_cast<int32_t>(kCaptions.size())) RaiseNotImplemented();
  if (newWidth == bitmap.Width() && newHeight == bitmap.Height()) return;
  const bool colorPalette = bitmap.PixelFormat() == TPixelFormat::Indexed8 && !bitmap.IsGrayScale();
  if (colorPalette || (bitmap.Width() == 1 && bitmap.Height() == 1))
    method = static_cast<int32_t>(TResizeMethod::Pixel);
  // Either dimension growing counts, so 100 x 100 to 50 x 200 with a Wiener method enlarges.
  const bool enlarging = newWidth > bitmap.Width() || newHeight > bitmap.Height();
  switch (static_cast<TResizeMethod>(method)) {
    // Bilinear goes through ResizeBitmapInPlace, which may still choose halving, doubling or box
    // reduction.
    case TResizeMethod::Bilinear: return ResizeBitmapInPlace(bitmap, newWidth, newHeight, gamma);
    case TResizeMethod::Pixel: return PixelResizeInPlace(bitmap, newWidth, newHeight);
    case TResizeMethod::WienerM4:
      if (enlarging) return WienerEnlargeInPlace(bitmap, newWidth, newHeight, gamma, 4);
      return FilteredResizeInPlace(bitmap, newWidth, newHeight, gamma, Lanczos2Resampler());
    case TResizeMethod::WienerM6:
      if (enlarging) return WienerEnlargeInPlace(bitmap, newWidth, newHeight, gamma, 6);
      return FilteredResizeInPlace(bitmap, newWidth, newHeight, gamma, Lanczos3Resampler());
    case TResizeMethod::Lanczos2: return FilteredResizeInPlace(bitmap, newWidth, newHeight, gamma, Lanczos2Resampler());
    case TResizeMethod::Lanczos3: return FilteredResizeInPlace(bitmap, newWidth, newHeight, gamma, Lanczos3Resampler());
    case TResizeMethod::BicubicSpline:
      return FilteredResizeInPlace(bitmap, newWidth, newHeight, gamma, CubicSplineResampler());
    case TResizeMethod::Sinc: return FilteredResizeInPlace(bitmap, newWidth, newHeight, gamma, SincResampler());
  }
  RaiseNotImplemented();
}

}  // namespace pixtrel
