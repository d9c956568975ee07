// The text records of enhanced metafiles: fonts, text colours and alignment, and text output,
// whose glyph outlines are filled like any other shape.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/ByteOrder.h"
#include "base/Utf8.h"
#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"
#include "formats/metafile/MetafileStretch.h"
#include "formats/metafile/TextLayout.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

// A font record: the object index, then the logical font (the longer forms add fields after it).
constexpr size_t kFontIndexOffset = 8;
constexpr size_t kLogFontOffset = 12;
constexpr size_t kLogFontBytes = 92;
constexpr size_t kFaceNameOffset = kLogFontOffset + 28;
constexpr size_t kFaceNameUnits = 32;

constexpr uint32_t kTransparentMode = 1;
constexpr uint32_t kOpaqueMode = 2;
constexpr int32_t kNormalWeight = 400;

// Distinct fonts one file may have matched; further ones draw in the default face.
constexpr size_t kMaxFontsPerFile = 16;
// What loading a glyph and placing one cost, in the budget's pixels, besides its points.
constexpr int64_t kGlyphWork = 64;
constexpr int64_t kPlacementWork = 16;
// How far a flattened curve may stray from the glyph's true outline, in device pixels.
constexpr double kCurveTolerancePixels = 0.2;
// The cell of a font of height 0, in device pixels.
constexpr double kDefaultCellPixels = 16;
// How far an upright face is slanted when italics are asked of it and none are installed:
// across per unit up (about 12 degrees).
constexpr double kSyntheticSlant = 0.21;

// The face name: UTF-16 up to its NUL or the field's end; a lone surrogate becomes U+FFFD.
std::string ReadFaceName(const TEMFRecord& record) {
  std::vector<uint16_t> units;
  for (size_t i = 0; i < kFaceNameUnits; ++i) {
    const uint16_t unit = ReadLE16(record.data + kFaceNameOffset + 2 * i);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return Utf16ToUtf8(units);
}

TEMFFont ReadFont(const TEMFRecord& record) {
  record.Need(kLogFontOffset, kLogFontBytes);
  const uint8_t* p = record.data + kLogFontOffset;
  TEMFFont font;
  font.height = ReadLE32Signed(p);
  font.width = ReadLE32Signed(p + 4);
  font.escapement = ReadLE32Signed(p + 8);
  font.orientation = ReadLE32Signed(p + 12);
  font.weight = ReadLE32Signed(p + 16);
  font.italic = p[20] != 0;
  font.underline = p[21] != 0;
  font.strikeOut = p[22] != 0;
  font.charset = p[23];
  font.family = ReadFaceName(record);
  return font;
}

// Colour references keep red in the low byte; the top byte (palette-relative flags) is dropped.
TColor ReadColor(const TEMFRecord& record) { return record.UInt32(8) & 0xFFFFFF; }

// The glyphs of one line, in the line's frame (x along the baseline, y down, device pixels).
struct TLaidOutLine {
  std::vector<TLogicalFigure> glyphs;
  double advance = 0;
};

// How design units of the face become device pixels of the line's frame.
struct TGlyphScale {
  double up = 1;      // pixels per unit up the glyphs
  double across = 1;  // pixels per unit across them
  double slant = 0;   // units across per unit up, for italics made from an upright face
};

TGlyphScale ScaleOf(const TEMFFont& font, const TFontFace& face, double pixelsX, double pixelsY) {
  const TFaceMetrics& metrics = face.Metrics();
  TGlyphScale scale;
  scale.up = kDefaultCellPixels / (metrics.ascent + metrics.descent);
  if (font.height < 0) scale.up = -static_cast<double>(font.height) * pixelsY / metrics.unitsPerEm;
  if (font.height > 0) scale.up = font.height * pixelsY / (metrics.ascent + metrics.descent);
  scale.across = scale.up;
  if (font.width != 0) scale.across = std::abs(static_cast<double>(font.width)) * pixelsX / metrics.averageCharWidth;
  scale.slant = font.italic && !face.Italic() ? kSyntheticSlant : 0;
  return scale;
}

// Lays the glyphs of Text out one after the other, each advancing by the spacing array where
// the record has one and by the glyph's own advance otherwise. Every glyph loaded and placed
// is charged to Budget.
TLaidOutLine LayOutLine(const TEMFTextOut& text, const TFontFace& face, const TGlyphScale& scale, double pixelsX,
                        double scaleY, TDrawingBudget& budget) {
  TLaidOutLine line;
  double down = 0;
  const double tolerance = kCurveTolerancePixels / std::max(scale.up, scale.across);
  std::unordered_map<uint32_t, TGlyphOutline> loaded;
  const bool glyphIndexes = (text.options & text_options::kGlyphIndex) != 0;
  for (size_t i = 0; i < text.codes.size(); ++i) {
    const uint32_t code = text.codes[i];
    // The second half of a surrogate pair has no glyph of its own, only its spacing.
    const bool secondHalf = !glyphIndexes && i > 0 && IsLowSurrogate(code) && IsHighSurrogate(text.codes[i - 1]);
    double advance = 0;
    if (!secondHalf) {
      char32_t character = code;
      if (!glyphIndexes && IsHighSurrogate(code) && i + 1 < text.codes.size() && IsLowSurrogate(text.codes[i + 1]))
        character = CombineSurrogates(code, text.codes[i + 1]);
      const uint32_t index = glyphIndexes ? code : face.GlyphIndex(character);
      auto found = loaded.find(index);
      if (found == loaded.end()) {
        budget.Spend(kGlyphWork);
        found = loaded.emplace(index, face.Glyph(index, tolerance)).first;
      }
      const TGlyphOutline& glyph = found->second;
      budget.Spend(kPlacementWork + static_cast<int64_t>(glyph.points));
      for (const TLogicalFigure& contour : glyph.contours) {
        TLogicalFigure& placed = line.glyphs.emplace_back();
        placed.reserve(contour.size());
        for (const TLogicalPointF& p : contour)
          placed.push_back({line.advance + (p.x + scale.slant * p.y) * scale.across, down - p.y * scale.up});
      }
      advance = glyph.advance * scale.across;
    }
    if (!text.dx.empty()) advance = text.dx[i] * pixelsX;
    line.advance += advance;
    if (!text.dy.empty()) down += text.dy[i] * scaleY;
  }
  return line;
}

// Where along the line the current position is left: left-aligned text leaves it at its end,
// right-aligned text at its start, centred text where it was.
double CurrentPositionAfter(uint32_t align, double advance) {
  if ((align & text_align::kCentre) == text_align::kCentre) return 0;
  if ((align & text_align::kRight) != 0) return -advance;
  return advance;
}

}  // namespace

bool TEMFVectorPainter::PlayText(uint32_t type, const TEMFRecord& record) {
  TEMFTextState& text = state_.text;
  switch (type) {
    case emf::kExtCreateFontRecord: objects_.Create(record.UInt32(kFontIndexOffset), ReadFont(record)); return true;
    case emf::kSetTextColorRecord: text.textColor = ReadColor(record); return true;
    case emf::kSetBackgroundColorRecord: text.backColor = ReadColor(record); return true;
    case emf::kSetTextAlignRecord: text.align = record.UInt32(8); return true;
    case emf::kSetBackgroundModeRecord: {
      const uint32_t mode = record.UInt32(8);
      if (mode == kTransparentMode || mode == kOpaqueMode) text.opaqueBackground = mode == kOpaqueMode;
      return true;
    }
    case emf::kExtTextOutWRecord: DrawText(ReadExtTextOut(record, TTextEncoding::Utf16)); return true;
    case emf::kExtTextOutARecord: DrawText(ReadExtTextOut(record, TTextEncoding::Latin1)); return true;
    case emf::kSmallTextOutRecord: DrawText(ReadSmallTextOut(record)); return true;
    default: return false;
  }
}

bool TEMFVectorPainter::ShowsInPicture(const TLogicalFigure& figure) const {
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const TLogicalPointF& p : figure) {
    const TPointF corner = CornerOf(p);
    left = std::min(left, corner.x), right = std::max(right, corner.x);
    top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
  }
  return right >= 0 && left <= picture_.Width() && bottom >= 0 && top <= picture_.Height();
}

std::shared_ptr<const TFontFace> TEMFVectorPainter::SelectedFace() {
  const TEMFFont& font = state_.text.font;
  TFontRequest request{font.family, font.weight == 0 ? kNormalWeight : font.weight, font.italic};
  if (std::find(fontsAsked_.begin(), fontsAsked_.end(), request) == fontsAsked_.end()) {
    if (fontsAsked_.size() < kMaxFontsPerFile)
      fontsAsked_.push_back(request);
    else
      request = TFontRequest{};
  }
  return FindFontFace(request);
}

void TEMFVectorPainter::DrawText(const TEMFTextOut& text) {
  const TEMFTextState& style = state_.text;
  const TEMFFont& font = style.font;
  std::vector<TLogicalFigure> rectangle;
  if (text.rectangle) {
    const TLogicalRect& r = *text.rectangle;
    const double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    rectangle.push_back({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  }
  const bool clipped = text.rectangle && (text.options & text_options::kClipped) != 0;
  auto clip = [&](std::vector<TLogicalFigure> figures) {
    if (!clipped) return figures;
    const TLogicalRect& r = *text.rectangle;
    return ClipFigures(figures, r.left, r.top, r.right, r.bottom);
  };
  if (!rectangle.empty() && (text.options & text_options::kOpaque) != 0)
    FillFigures(rectangle, TFillRule::NonZero, style.backColor);

  const std::shared_ptr<const TFontFace> face = SelectedFace();
  const double scaleX = state_.mapping.ScaleX(), scaleY = state_.mapping.ScaleY();
  if (!face || !std::isfinite(scaleX) || !std::isfinite(scaleY) || scaleX == 0 || scaleY == 0) return;
  const double pixelsX = std::abs(scaleX), pixelsY = std::abs(scaleY);
  const TFaceMetrics& metrics = face->Metrics();
  const TGlyphScale scale = ScaleOf(font, *face, pixelsX, pixelsY);
  TLaidOutLine line = LayOutLine(text, *face, scale, pixelsX, scaleY, budget_);

  const double ascent = metrics.ascent * scale.up, descent = metrics.descent * scale.up;
  const bool fromCurrentPosition = (style.align & text_align::kUpdateCurrentPosition) != 0;
  const TLogicalPointF reference = fromCurrentPosition ? state_.position
                                                       : TLogicalPointF{static_cast<double>(text.reference.x),
                                                                        static_cast<double>(text.reference.y)};
  const TTextPlacement placement = MakePlacement(reference, 1 / scaleX, 1 / scaleY, font.escapement);
  const TAlignShift shift = AlignmentShift(style.align, line.advance, ascent, descent);
  auto box = [&](double top, double bottom) {
    return PlacedBox(placement, shift.along, shift.down + top, shift.along + line.advance, shift.down + bottom);
  };

  if (style.opaqueBackground) FillFigures(clip({box(-ascent, descent)}), TFillRule::NonZero, style.backColor);
  for (TLogicalFigure& glyph : line.glyphs)
    for (TLogicalPointF& p : glyph) p = PlaceOnPlane(placement, shift.along + p.x, shift.down + p.y);
  // A contour wholly outside the picture winds around none of its pixels: long lines in large
  // fonts fill only what shows.
  std::erase_if(line.glyphs, [this](const TLogicalFigure& contour) { return !ShowsInPicture(contour); });
  FillFigures(clip(std::move(line.glyphs)), TFillRule::NonZero, style.textColor);
  // Strokes of at least a pixel, so that small text keeps its lines.
  if (font.underline) {
    const double middle = -metrics.underlinePosition * scale.up;
    const double half = std::max(1.0, metrics.underlineThickness * scale.up) / 2;
    FillFigures(clip({box(middle - half, middle + half)}), TFillRule::NonZero, style.textColor);
  }
  if (font.strikeOut) {
    const double top = -metrics.strikeOutPosition * scale.up;
    FillFigures(clip({box(top, top + std::max(1.0, metrics.strikeOutSize * scale.up))}), TFillRule::NonZero,
                style.textColor);
  }

  if (fromCurrentPosition)
    state_.position = PlaceOnPlane(placement, CurrentPositionAfter(style.align, line.advance), 0);
}

}  // namespace pixtrel
