#include "app/operations/WiredHandlers.h"

#include <algorithm>
#include <numbers>

#include "app/operations/ImageKind.h"
#include "app/operations/OperationContext.h"
#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "expr/ProgramRandom.h"
#include "image/Color.h"
#include "processing/filters/InvertBitmap.h"
#include "processing/filters/MedianFilter.h"
#include "processing/manipulation/AddNoise.h"
#include "processing/manipulation/Deinterlace.h"
#include "processing/manipulation/Saturate.h"
#include "processing/manipulation/Threshold.h"

#include "processing/geometry/BitmapRotate.h"
#include "processing/geometry/DominantColor.h"
#include "processing/geometry/QuarterTurns.h"
#include "processing/morphology/GreyMorphology.h"
#include "processing/morphology/Skeleton.h"
#include "processing/morphology/StructuringElement.h"

namespace pixtrel {

void InvertHandler(TOperationContext& context) {
  const double gamma = context.Values().Number(0);
  if (context.Kind() == kKindPaletteImage)
    InvertPalette(context.Image(), gamma);
  else
    InvertBitmap(context.Image(), gamma);
}

void ConvertTo24BitHandler(TOperationContext& context) {
  context.Image().ConvertTo(TPixelFormat::Bgr24);
  context.SetKind(kKindColorImage);
}

void TreatAsGrayscaleHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  if (image.PixelFormat() == TPixelFormat::Indexed8) std::copy(GrayPalette.begin(), GrayPalette.end(), image.Palette());
  context.SetKind(kKindGrayImage);
}

namespace {

// The dispatcher's element for every morphology command: the five-pixel cross centred at (1, 1).
using TMorphologyFunction = void (*)(TLinearBitmap&, const TLinearBitmap&, int32_t, TLinearBitmap*, int32_t);

void ApplyWithCross(TOperationContext& context, TMorphologyFunction function) {
  const TLinearBitmap cross = CrossElement(255);
  function(context.Image(), cross, 1, nullptr, 1);
}

// A colour image becomes an 8-bit grey ramp image of the image model's grey levels.
void MakeGrey(TLinearBitmap& image) {
  if (image.PixelFormat() == TPixelFormat::Indexed8) return;
  if (image.PixelFormat() != TPixelFormat::Bgr24 && image.PixelFormat() != TPixelFormat::Bgrx32)
    throw ELinearBitmap("Unsupported pixel format");
  TLinearBitmap grey(image.Width(), image.Height(), TPixelFormat::Indexed8);
  const int32_t pixelSize = image.PixelSize();
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* bgr = image.Row(y);
    uint8_t* out = grey.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x, bgr += pixelSize) out[x] = GrayLevel(bgr[2], bgr[1], bgr[0]);
  }
  image.MoveFrom(grey);
}

}  // namespace

void ErosionHandler(TOperationContext& context) { ApplyWithCross(context, Erode); }
void DilationHandler(TOperationContext& context) { ApplyWithCross(context, Dilate); }
void OpenHandler(TOperationContext& context) { ApplyWithCross(context, Open); }
void CloseHandler(TOperationContext& context) { ApplyWithCross(context, Close); }

void SkeletonizeHandler(TOperationContext& context) {
  MakeGrey(context.Image());
  context.SetKind(kKindGrayImage);
  ApplyWithCross(context, Skeletonize);
}

void MedianFilterHandler(TOperationContext& context) {
  MedianFilter(context.Image(), RoundToInt(context.Values().Number(0)));
}

void ApplyThresholdHandler(TOperationContext& context) {
  Threshold(context.Image(), RoundToInt(context.Values().Number(0)), nullptr);
}

void DeInterlaceHandler(TOperationContext& context) {
  const bool even = RoundToInt(context.Values().Number(1)) == 1;
  Deinterlace(context.Image(), !even, RoundToInt(context.Values().Number(0)));
}

void SaturationHandler(TOperationContext& context) { Saturate(context.Image(), nullptr, context.Values().Number(0)); }

namespace {

uint32_t NextNoiseSeed() { return static_cast<uint32_t>(ProgramRandom() * 4294967296.0L); }

}  // namespace

void WhiteNoiseHandler(TOperationContext& context) {
  AddNoise(context.Image(), TNoiseMode::White, RoundToInt(context.Values().Number(0)), NextNoiseSeed());
}

// The strength is the share of changed pixels in per mille: one pixel in round(1000 / strength).
void SaltAndPepperNoiseHandler(TOperationContext& context) {
  const double strength = context.Values().Number(0);
  if (strength <= 0) return;
  AddNoise(context.Image(), TNoiseMode::SaltAndPepper, RoundToInt(1000 / strength), NextNoiseSeed());

void FlipHandler(TOperationContext& context) { FlipBitmap(context.Image()); }
void MirrorHandler(TOperationContext& context) { MirrorBitmap(context.Image()); }
void RotateLeftHandler(TOperationContext& context) { RotateLeft90(context.Image()); }
void RotateRightHandler(TOperationContext& context) { RotateRight90(context.Image()); }
void Rotate180Handler(TOperationContext& context) { Rotate180(context.Image()); }

void RotateHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const double degrees = context.Values().Number(0);
  const double background = context.Values().Number(1);
  const double gamma = context.Values().Number(2);
  const TColor color = background < 0 ? DominantColor(image) : static_cast<TColor>(background);
  RotateBitmap(image, color, gamma, degrees / 180 * std::numbers::pi);
}

void ResizeCanvasHandler(TOperationContext& context) {
  TLinearBitmap& image = context.Image();
  const auto number = [&](size_t i) { return static_cast<int32_t>(context.Values().Number(i)); };
  const int32_t width = number(0) > 0 ? number(0) : image.Width();
  const int32_t height = number(1) > 0 ? number(1) : image.Height();
  const int32_t anchor = number(2);
  const auto offset = [](int32_t column, int32_t grown) { return column == 0 ? 0 : column == 1 ? grown / 2 : grown; };
  TColor background = static_cast<TColor>(context.Values().Number(3));
  // The canvas fills an 8-bit image with the grey level of the colour, which for (i, i, i) is
  // index i: a colour palette gets its entry nearest to the background that way.
  if (image.PixelFormat() == TPixelFormat::Indexed8 && !image.IsGrayScale()) {
    const uint8_t index = NearestPaletteIndex(image, background);
    background = MakeColor(index, index, index);
  }
  image.ResizeCanvas(width, height, offset(anchor % 3, width - image.Width()),
                     offset(anchor / 3, height - image.Height()), background);
}

}  // namespace pixtrel
