#pragma once
// The installed font that stands for a font a metafile names, and the outlines of its glyphs.
// Faces are matched once and shared by every load of the process: matching a name against the
// installed fonts costs milliseconds, and files name the same few fonts again and again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/metafile/EMFRecordPoints.h"

namespace pixtrel {

// What a font asks of the installed fonts.
struct TFontRequest {
  std::string family;    // UTF-8; empty for the default face
  int32_t weight = 400;  // 100 thin ... 400 normal ... 700 bold ... 900 black
  bool italic = false;

  bool operator==(const TFontRequest&) const = default;
};

// The vertical measures of a face, in its design units (y up from the baseline).
struct TFaceMetrics {
  double unitsPerEm = 1;
  double ascent = 0;   // of the cell, above the baseline
  double descent = 0;  // of the cell, below the baseline (positive)
  double averageCharWidth = 0;
  double underlinePosition = 0;  // middle of the stroke
  double underlineThickness = 0;
  double strikeOutPosition = 0;  // top of the stroke
  double strikeOutSize = 0;
};

// A glyph's outline in design units (y up) and how far it moves the pen.
struct TGlyphOutline {
  std::vector<TLogicalFigure> contours;
  double advance = 0;
  size_t points = 0;
};

class TFontFace {
public:
  virtual ~TFontFace() = default;
  virtual const TFaceMetrics& Metrics() const = 0;
  // Whether the face's glyphs slant of themselves.
  virtual bool Italic() const = 0;
  // The glyph index of a character; 0 (the missing glyph) where the face has none.
  virtual uint32_t GlyphIndex(char32_t character) const = 0;
  // The outline of glyph Index with curves flattened so that no point strays more than
  // Tolerance design units from the curve. An unknown index gives an empty outline.
  virtual TGlyphOutline Glyph(uint32_t index, double tolerance) const = 0;
};

// The installed face that best matches Request (the system's fallback when nothing is
// called so), or null when no font can be found or opened. Safe to call from any thread.
std::shared_ptr<const TFontFace> FindFontFace(const TFontRequest& request);

}  // namespace pixtrel
