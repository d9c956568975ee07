/*
 * Grows colour regions from a seed into an Indexed8 mask, and builds the fill and magic-wand tools
 * on top. GrowRegion marks the footprint around the seed. TRegionGrower then runs a scanline fill
 * whose callback accepts a pixel when the footprint around it stays within a squared tolerance of
 * the running mean of the colours taken so far. Mask values record progress. FloodFill paints the
 * mask in 24 bits and maps back to grey or the palette; WandSelect adds to the mask or, with the
 * right button, removes from it.
 */
#include "processing/painting/RegionGrow.h"

#include <algorithm>
#include <array>

#include "base/Arithmetic.h"
#include "image/GrayConversion.h"
#include "image/PaletteMapping.h"
#include "processing/morphology/BinaryMorphology.h"
#include "processing/painting/BrushWriting.h"
#include "processing/painting/RunningColorMean.h"
#include "processing/painting/ScanlineFill.h"

namespace pixtrel {

namespace {

constexpr uint8_t kUntaken = 0;
constexpr uint8_t kSeedArea = 1;
constexpr uint8_t kToDilate = 253;
constexpr uint8_t kDilated = 254;
constexpr uint8_t kTaken = 255;

// The running mean of the colours taken so far and the acceptance test against it.
class TRegionGrower {
public:
  TRegionGrower(const TPenSetup& pen, const TLinearBitmap& image, TLinearBitmap& mask, int64_t toleranceSq,
                uint8_t mark)
      : pen_(pen), image_(image), mask_(mask), toleranceSq_(toleranceSq), mark_(mark) {}

  void Run(TPaintPoint seed) {
    // The mean starts from the seed's colour. The seed is marked before the fill, so any later
    // test of it is refused as already taken.
    mean_.Start(image_.PixelAddress(seed.x, seed.y));
    mask_.Row(seed.y)[seed.x] = mark_;
    ScanlineFill(image_.Width(), image_.Height(), seed.x, seed.y,
                 [this](int32_t x, int32_t y) { return Accept(x, y); });
  }

private:
  bool Accept(int32_t x, int32_t y) {
    uint8_t& state = *mask_.PixelAddress(x, y);
    const uint8_t* pixel = image_.PixelAddress(x, y);
    if (state == kSeedArea) {
      // Pixels under the seed footprint are always taken. The tolerance widens to cover the
      // farthest of them, so pixels that far from the mean also pass later.
      toleranceSq_ = std::max(toleranceSq_, mean_.DistanceSq(pixel));
    } else if (state != kUntaken || !FootprintWithinTolerance(x, y)) {
      return false;
    }
    state = mark_;
    mean_.Add(pixel);
    return true;
  }

  bool FootprintWithinTolerance(int32_t x, int32_t y) const {
    // A one-point footprint tests just the pixel. Larger ones require every in-bounds pixel under
    // the footprint to be within tolerance, so accepted centres stay a footprint away from a
    // colour edge.
    if (pen_.footprint.size() == 1) return mean_.DistanceSq(image_.PixelAddress(x, y)) <= toleranceSq_;
    for (const TBrushPoint& p : pen_.footprint) {
      const int32_t px = x + p.dx;
      const int32_t py = y + p.dy;
      if (px < 0 || py < 0 || px >= image_.Width() || py >= image_.Height()) continue;
      if (mean_.DistanceSq(image_.PixelAddress(px, py)) > toleranceSq_) return false;
    }
    return true;
  }

  const TPenSetup& pen_;
  const TLinearBitmap& image_;
  TLinearBitmap& mask_;
  int64_t toleranceSq_;
  uint8_t mark_;
  TRunningColorMean mean_;
};

template <typename TVisit>
void ForFootprintAround(const TPenSetup& pen, const TLinearBitmap& mask, TPaintPoint at, TVisit visit) {
  for (const TBrushPoint& p : pen.footprint) {
    const int32_t x = at.x + p.dx;
    const int32_t y = at.y + p.dy;
    if (x >= 0 && y >= 0 && x < mask.Width() && y < mask.Height()) visit(x, y);
  }
}

// Every pixel marked for dilation stamps the footprint around it; all of them become 255.
void DilateMarks(const TPenSetup& pen, TLinearBitmap& mask) {
  for (int32_t y = 0; y < mask.Height(); ++y)
    for (int32_t x = 0; x < mask.Width(); ++x) {
      if (mask.Row(y)[x] != kToDilate) continue;
      ForFootprintAround(pen, mask, {x, y}, [&](int32_t px, int32_t py) {
        uint8_t& m = mask.Row(py)[px];
        // Other marks for dilation are left as they are, so the scan still finds and stamps them
        // when it reaches them.
        if (m != kToDilate) m = kDilated;
      });
    }
  for (int32_t y = 0; y < mask.Height(); ++y) {
    uint8_t* row = mask.Row(y);
    std::replace_if(
        row, row + mask.Width(), [](uint8_t m) { return m == kToDilate || m == kDilated; }, kTaken);
  }
}

void InvertMask(TLinearBitmap& mask) {
  for (int32_t y = 0; y < mask.Height(); ++y) {
    uint8_t* row = mask.Row(y);
    for (int32_t x = 0; x < mask.Width(); ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
  }
}

TLinearBitmap ZeroMask(int32_t width, int32_t height) {
  TLinearBitmap mask(width, height, TPixelFormat::Indexed8);
  mask.Fill(0);
  return mask;
}

// Every region pixel (255 in Mask) gets the footprint painted with Color; a one-pixel hard brush
// on a 24-bit image, the usual fill, writes the bytes directly.
void PaintRegion(const TPenSetup& pen, TLinearBitmap& image, const TLinearBitmap& mask, TColor color) {
  // Plain means one footprint point with no blending on a Bgr24 image. In that case copying the
  // three bytes gives the same bytes PaintFootprint would write, since weight 0 blends to the new
  // colour.
  const bool plain = pen.footprint.size() == 1 && (pen.feather <= 0 || pen.footprint[0].weight == 0) &&
                     image.PixelFormat() == TPixelFormat::Bgr24;
  const uint8_t bytes[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* m = mask.RowAddress(y);
    uint8_t* pixel = image.RowAddress(y);
    // Pixel advances three bytes per column. This holds because FloodFill converts the image to
    // Bgr24 before painting.
    for (int32_t x = 0; x < mask.Width(); ++x, pixel += 3) {
      if (m[x] != kTaken) continue;
      if (plain)
        std::copy_n(bytes, 3, pixel);
      else
        PaintFootprint(pen, image, {x, y}, color);
    }
  }
}

bool UsesGrayRamp(const TLinearBitmap& image) {
  return std::equal(kGrayPalette.begin(), kGrayPalette.end(), image.Palette());
}

}  // namespace

void GrowRegion(const TPenSetup& pen, const TLinearBitmap& image, TLinearBitmap& mask, bool dilate, int64_t toleranceSq,
                TPaintPoint seed) {
  // An empty image or a seed outside it leaves the mask untouched.
  if (!image.HasImage() || seed.x < 0 || seed.y < 0 || seed.x >= image.Width() || seed.y >= image.Height()) return;
  TLinearBitmap converted;
  const TLinearBitmap* colour = &image;
  if (image.PixelFormat() != TPixelFormat::Bgr24) {
    converted = image;
    converted.ConvertTo(TPixelFormat::Bgr24);
    colour = &converted;
  }
  ForFootprintAround(pen, mask, seed, [&](int32_t x, int32_t y) { mask.Row(y)[x] = kSeedArea; });
  // Dilation only applies when the brush is wider than one pixel.
  const bool widen = dilate && pen.size > 1;
  TRegionGrower(pen, *colour, mask, toleranceSq, widen ? kToDilate : kTaken).Run(seed);
  if (widen) DilateMarks(pen, mask);
}

void WandSelect(const TPenSetup& pen, const TLinearBitmap& image, TLinearBitmap& mask, TPaintButton button,
                TPaintPoint point) {
  if (point.x < 0 || point.y < 0 || point.x >= mask.Width() || point.y >= mask.Height()) return;
  const bool subtract = button == TPaintButton::Right;
  // On the right button, inverting lets the growth mark removed pixels as 255, and the second
  // inversion turns them to 0.
  if (subtract) InvertMask(mask);
  // With a one-pixel brush, a point already at 255 adds nothing, so growth is skipped. Under
  // subtraction, this means only a point that is still selected is grown from.
  if (mask.Row(point.y)[point.x] != kTaken || pen.size > 1) {
    const auto toleranceSq = static_cast<int64_t>(RoundHalfEven(3 * pen.tolerance * pen.tolerance));
    GrowRegion(pen, image, mask, true, toleranceSq, point);
  }
  if (subtract) InvertMask(mask);
}

void FloodFill(const TPenSetup& pen, TLinearBitmap& image, TPaintPoint seed, TColor color, int64_t toleranceSq) {
  if (!image.HasImage() || seed.x < 0 || seed.y < 0 || seed.x >= image.Width() || seed.y >= image.Height()) return;
  const bool indexed = image.PixelFormat() == TPixelFormat::Indexed8;
  // Checked while the image is still Indexed8 and its palette can be compared with the grey ramp.
  const bool gray = indexed && UsesGrayRamp(image);
  TPalette palette{};
  if (indexed) {
    std::copy_n(image.Palette(), kPaletteEntryCount, palette.begin());
    // Growing and painting run on 24-bit pixels; the saved palette is used for mapping back
    // afterwards.
    image.ConvertTo(TPixelFormat::Bgr24);
  }
  TLinearBitmap mask = ZeroMask(image.Width(), image.Height());
  GrowRegion(pen, image, mask, false, toleranceSq, seed);
  // Feather 3 and size 11 give 3, so the region grows by two more pixels. A value of 0 or 1 adds
  // none.
  const auto widen = static_cast<int32_t>(RoundHalfEven(std::min(pen.feather, pen.size)));
  for (int32_t i = 1; i < widen; ++i) GrowOnePixel(mask, nullptr);
  PaintRegion(pen, image, mask, color);
  if (gray)
    ConvertToGray(image, 1);
  else if (indexed)
    MapToPalette(image, palette.data());
}

bool FillChangesNothing(const TPenSetup& pen, const TLinearBitmap& image, TPaintPoint at, TPaintButton button) {
  // A one-pixel fill on a pixel that already has the button colour is reported as changing
  // nothing, so FillDab skips it.
  return pen.size <= 1 && image.GetPixelColor(at.x, at.y) == pen.ButtonColor(button);
}

}  // namespace pixtrel
