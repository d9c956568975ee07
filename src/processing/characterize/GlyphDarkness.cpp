#include "processing/characterize/GlyphDarkness.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/Utf8.h"
#include "formats/metafile/MetafileFont.h"
#include "formats/metafile/MetafileStretch.h"
#include "formats/metafile/PaintTarget.h"
#include "formats/metafile/ScanlineFill.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// Each pixel is the mean of Sub x Sub samples: the grey edges anti-aliased text has.
constexpr int32_t kSub = 4;
constexpr double kMinPixelSize = 1, kMaxPixelSize = 512;
// Curves are flattened to a tenth of a sample.
constexpr double kCurveTolerancePixels = 0.1 / kSub;

struct TCell {
  double scale;     // pixels per design unit
  double baseline;  // pixels from the cell's top
  int32_t height;
};

TCell CellOf(const TFontFace& face, double pixelSize) {
  const TFaceMetrics& m = face.Metrics();
  const double scale = pixelSize / m.unitsPerEm;
  return {scale, m.ascent * scale, std::max(1, RoundToInt((m.ascent + m.descent) * scale))};
}

// The grey sum of Glyph drawn black on white in a Width x Height cell.
int64_t DrawnSum(const TGlyphOutline& glyph, const TCell& cell, int32_t width) {
  TLinearBitmap samples(width * kSub, cell.height * kSub, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < samples.Height(); ++y) std::fill_n(samples.Row(y), samples.Width() * 3, uint8_t{255});
  std::vector<TContour> contours;
  for (const TLogicalFigure& figure : glyph.contours) {
    TContour& contour = contours.emplace_back();
    for (const TLogicalPointF& p : figure)
      contour.push_back({p.x * cell.scale * kSub, (cell.baseline - p.y * cell.scale) * kSub});
  }
  TPaintTarget target(samples);
  TDrawingBudget budget(int64_t{samples.Width()} * samples.Height() * 4);
  FillContours(contours, TFillRule::NonZero, MakeColor(0, 0, 0), target, budget);
  // Every sample is 0 or 255 in all three bytes; one byte a sample is enough.
  int64_t sum = 0;
  for (int32_t y = 0; y < samples.Height(); ++y)
    for (int32_t x = 0; x < samples.Width(); ++x) sum += samples.Row(y)[3 * x];
  return RoundToInt64(static_cast<double>(sum) / (kSub * kSub));
}

}  // namespace

TCharacterMeasures MeasureCharacters(const TTextFont& font, std::u32string_view set) {
  if (!(font.pixelSize >= kMinPixelSize && font.pixelSize <= kMaxPixelSize)) throw Exception("Invalid font size");
  const std::shared_ptr<const TFontFace> face =
      FindFontFace({font.family.empty() ? "monospace" : font.family, font.weight, font.italic});
  if (!face) throw Exception("Font not found");
  const TCell cell = CellOf(*face, font.pixelSize);
  TCharacterMeasures measures;
  measures.height = cell.height;
  for (const char32_t character : set) {
    const TGlyphOutline glyph = face->Glyph(face->GlyphIndex(character), kCurveTolerancePixels / cell.scale);
    TCharacterMeasure& measure = measures.characters.emplace_back();
    measure.character = character;
    AppendUtf8(measure.text, character);
    measure.width = std::max(1, RoundToInt(glyph.advance * cell.scale));
    measure.sum = DrawnSum(glyph, cell, measure.width);
    measure.darkness = static_cast<double>(measure.sum) / measure.width;
  }
  return measures;
}

}  // namespace pixtrel
