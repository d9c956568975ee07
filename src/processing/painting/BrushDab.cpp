/*
 * Turns one tool use into pixel changes. Dab picks the tool's colour or samples and hands them to
 * the footprint writers; the fill tool goes to region growing, and the mask tools stamp 0 or 255.
 * Stroke repeats Dab at rounded steps along a line. The pen carries state between calls: the
 * footprint, the samples buffer that Dab sizes to match it, the clone offset and source, and the
 * snapshot read by clone and colour-curve.
 */
#include "processing/painting/BrushDab.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "image/GrayConversion.h"
#include "processing/painting/BrushWriting.h"
#include "processing/painting/NeighbourhoodSamples.h"
#include "processing/painting/RegionGrow.h"

namespace pixtrel {

namespace {

// The clone tool reads the live image when the source lies in it, else the snapshot taken when
// the source was set in another window.
const TLinearBitmap& CloneSource(const TPenSetup& pen, const TLinearBitmap& bitmap) {
  // Without a chosen source there is nothing to copy from, so the dab fails instead of painting.
  if (pen.cloneState == 0) throw Exception("Hold Ctrl to set clone source");
  // A snapshot taken from this same bitmap is bypassed for the live pixels. With no snapshot at
  // all, the live image is the only source.
  if (pen.snapshotOf == &bitmap || !pen.snapshot) return bitmap;
  return *pen.snapshot;
}

void MapThroughCurves(TPenSetup& pen, const TCurveTables& curves) {
  for (TColor& sample : pen.samples)
    sample = MakeColor(curves[0][RedOf(sample)], curves[1][GreenOf(sample)], curves[2][BlueOf(sample)]);
}

// The mask tools: 255 under the footprint for the left button, 0 for the others.
void DabOnMask(const TPenSetup& pen, TLinearBitmap& mask, TPaintPoint at, TPaintButton button) {
  const uint8_t value = button == TPaintButton::Left ? 255 : 0;
  for (const TBrushPoint& p : pen.footprint) {
    const int32_t x = at.x + p.dx;
    const int32_t y = at.y + p.dy;
    if (x >= 0 && y >= 0 && x < mask.Width() && y < mask.Height()) mask.Row(y)[x] = value;
  }
}

void FillDab(TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint at, TPaintButton button) {
  if (FillChangesNothing(pen, bitmap, at, button)) return;
  // Tolerance is per channel, so the squared limit is three times its square. For example, 20
  // gives 1200, the squared distance of a colour that is off by 20 in each channel.
  const auto toleranceSq = static_cast<int64_t>(RoundHalfEven(3 * pen.tolerance * pen.tolerance));
  FloodFill(pen, bitmap, at, pen.ButtonColor(button), toleranceSq);
}

// The image is long enough compared with the stroke that converting it once is cheaper.
bool StrokeWorthConverting(const TPenSetup& pen, const TLinearBitmap& bitmap, double length) {
  // With a Size() of 1,000,000 the threshold is 1000. A 100-pixel stroke with an 11-pixel brush
  // gives 1100 and converts; a 50-pixel one gives 550 and does not.
  return static_cast<double>(bitmap.Size()) * 0.001 < length * pen.size;
}

// Back to 8-bit grey with the palette it had: each pixel (red + green + blue) div 3.
void BackToGray(TLinearBitmap& bitmap, const TPalette& palette) {
  TLinearBitmap gray(bitmap.Width(), bitmap.Height(), TPixelFormat::Indexed8);
  std::copy(palette.begin(), palette.end(), gray.Palette());
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* source = bitmap.Row(y);
    uint8_t* target = gray.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, source += 3)
      target[x] = static_cast<uint8_t>((source[0] + source[1] + source[2]) / 3);
  }
  bitmap.MoveFrom(gray);
}

void StrokeSteps(TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint from, TPaintPoint to, TPaintButton button,
                 double length, const TCurveTables* curves) {
  const double ux = (to.x - from.x) / length;
  const double uy = (to.y - from.y) / length;
  // From (0, 0) to (3, 4): length 5 and unit step (0.6, 0.8). The dabs fall at (1, 1), (1, 2), (2,
  // 2), (2, 3) and (3, 4); From itself is not dabbed here.
  const auto steps = static_cast<int32_t>(RoundHalfEven(length));
  TPaintPoint previous = from;
  for (int32_t i = 1; i <= steps; ++i) {
    const TPaintPoint at{static_cast<int32_t>(RoundHalfEven(from.x + i * ux)),
                         static_cast<int32_t>(RoundHalfEven(from.y + i * uy))};
    // Short steps can round to the same pixel. Skipping them keeps one dab per position, so a
    // feathered or sample tool does not act twice on the same spot.
    if (at == previous) continue;
    Dab(pen, bitmap, at, button, curves);
    previous = at;
  }
}

}  // namespace

void PickSamples(TPenSetup& pen, const TLinearBitmap& bitmap, TPaintPoint at) {
  pen.samples.resize(pen.footprint.size());
  for (size_t i = 0; i < pen.footprint.size(); ++i)
    pen.samples[i] = bitmap.GetPixelColor(at.x + pen.footprint[i].dx, at.y + pen.footprint[i].dy);
}

void Dab(TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint at, TPaintButton button, const TCurveTables* curves) {
  // The sample tools index Samples by footprint position, so Samples must match the footprint size
  // even if the brush was rebuilt since the last dab.
  pen.samples.resize(pen.footprint.size());
  switch (pen.tool) {
    case TPaintTool::Pen: PaintFootprint(pen, bitmap, at, pen.ButtonColor(button)); return;
    case TPaintTool::Clone: {
      const TLinearBitmap& source = CloneSource(pen, bitmap);
      // Reads at the destination shifted by the clone offset, then writes what it read at the
      // destination.
      PickSamples(pen, source, {at.x + pen.cloneOffset.x, at.y + pen.cloneOffset.y});
      WriteSamples(pen, bitmap, at);
      return;
    }
    // Writes the samples the pen already holds without picking new ones, so the colours taken
    // earlier are carried to each new position.
    case TPaintTool::Push: WriteSamples(pen, bitmap, at); return;
    case TPaintTool::Smooth:
      PickSmoothedSamples(pen, bitmap, at);
      WriteSamples(pen, bitmap, at);
      return;
    case TPaintTool::Sharpen:
      PickSharpenedSamples(pen, bitmap, at);
      WriteSamples(pen, bitmap, at);
      return;
    case TPaintTool::Fill: FillDab(pen, bitmap, at, button); return;
    case TPaintTool::PaintSelection:
    case TPaintTool::SpotHealing: DabOnMask(pen, bitmap, at, button); return;
    case TPaintTool::SelectionWand: return;  // the wand grows regions instead
    case TPaintTool::ColorCurve:
      // Reading from the snapshot when there is one maps the colours as they were. Overlapping
      // dabs therefore do not apply the curves again to pixels already mapped.
      PickSamples(pen, pen.snapshot ? *pen.snapshot : bitmap, at);
      if (curves) MapThroughCurves(pen, *curves);
      WriteSamples(pen, bitmap, at);
      return;
  }
  // Reached only by a tool value outside the enumeration, since every case returns.
  throw Exception("Not implemented");
}

void Stroke(TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint from, TPaintPoint to, TPaintButton button,
            bool grayImage, const TCurveTables* curves) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  // A zero-length stroke dabs nothing. This also keeps the divisions by Length in StrokeSteps away
  // from zero.
  if (length == 0) return;
  if (!grayImage || bitmap.PixelFormat() != TPixelFormat::Indexed8 || !StrokeWorthConverting(pen, bitmap, length)) {
    StrokeSteps(pen, bitmap, from, to, button, length, curves);
    return;
  }
  // The palette is saved before conversion so that BackToGray can give it back to the result.
  TPalette palette;
  std::copy_n(bitmap.Palette(), kPaletteEntryCount, palette.begin());
  bitmap.ConvertTo(TPixelFormat::Bgr24);
  StrokeSteps(pen, bitmap, from, to, button, length, curves);
  BackToGray(bitmap, palette);
}

}  // namespace pixtrel
