/*
 * Turns an 8-bit grey image into lines of text, and supplies the character sets and the image
 * scaling that feed it. The image is cut into bands one cell high. ColumnPrefix sums each band's
 * columns into running totals. TextRow then walks the band from left to right, at each position
 * taking the character whose stretched darkness target lies nearest to the mean column sum under
 * its width. CharacterizeImage computes those targets once from the measures and runs the bands
 * from top to bottom. ScaleForColumns can resize the image beforehand so that its width holds
 * about the wanted number of characters.
 */
#include "processing/characterize/Characterize.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/Utf8.h"
#include "image/LinearBitmap.h"
#include "processing/resize/ResizeBitmap.h"

namespace pixtrel {

namespace {

// No text anyone reads needs a larger picture behind it.
constexpr double kMaxScaledPixels = 1 << 28;

// Windows-1252 codes 128 ... 159; 0 where the code page assigns nothing.
constexpr char32_t kCodes128To159[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Column sums of one text row (rows Top ... Top + Height - 1) as running totals: Prefix[x] is
// the sum over the columns before x.
std::vector<int64_t> ColumnPrefix(const TLinearBitmap& image, int32_t top, int32_t height) {
  // One slot more than the width, so that Prefix[x + w] - Prefix[x] is the sum of the w columns
  // starting at x, the last column included.
  std::vector<int64_t> prefix(static_cast<size_t>(image.Width()) + 1, 0);
  for (int32_t y = top; y < top + height; ++y) {
    const uint8_t* row = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x) prefix[static_cast<size_t>(x) + 1] += row[x];
  }
  // Until here each slot holds one column's own sum, shifted by one; this pass turns them into
  // running totals.
  for (size_t x = 1; x < prefix.size(); ++x) prefix[x] += prefix[x - 1];
  return prefix;
}

// The row of characters for one text row, trailing spaces removed.
std::string TextRow(const std::vector<int64_t>& prefix, const TCharacterMeasures& measures,
                    const std::vector<double>& targets) {
  const auto width = static_cast<int64_t>(prefix.size()) - 1;
  std::string row;
  int64_t x = 0;
  while (x < width) {
    const TCharacterMeasure* best = nullptr;
    double bestError = std::numeric_limits<double>::infinity();
    // Characters are tried in set order, and the scan stops at the first one too wide for the
    // remaining columns, so narrower characters later in the set are not tried there. On a tie the
    // earlier character stays, as only a strictly smaller error replaces it.
    for (size_t c = 0; c < measures.characters.size(); ++c) {
      const TCharacterMeasure& measure = measures.characters[c];
      if (x + measure.width > width) break;
      const double area =
          static_cast<double>(prefix[static_cast<size_t>(x + measure.width)] - prefix[static_cast<size_t>(x)]);
      // Area / width is the mean column sum under the character, in the same units as the targets
      // (0 for black up to height * 255); e.g. width 8 over a covered sum of 16320 gives 2040.
      const double error = std::abs(targets[c] - area / measure.width);
      if (error < bestError) bestError = error, best = &measure;
    }
    // No character fits in the remaining columns, or the set is empty: the row ends and any narrow
    // leftover columns stay unused.
    if (best == nullptr) break;
    row += best->text;
    x += best->width;
  }
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

}  // namespace

// Codes 32 ... 127, then the 27 assigned Windows-1252 codes of 128 ... 159 as their Unicode
// values, then 161 ... 191 and 247: 155 characters, within kMaxCharacterSetLength.
std::u32string DefaultCharacterSet() {
  std::u32string set;
  for (char32_t code = 32; code < 128; ++code) set += code;
  for (const char32_t code : kCodes128To159)
    if (code != 0) set += code;
  for (char32_t code = 161; code <= 191; ++code) set += code;
  set += char32_t{247};
  return set;
}

std::u32string CharacterSetFromText(std::string_view text) {
  std::u32string set;
  for (size_t at = 0; at < text.size();) {
    char32_t code = 0;
    // A length of 0 marks text that is not valid UTF-8 at At.
    const size_t length = Utf8SequenceAt(text, at, code);
    if (length == 0) throw Exception("The character set is not valid UTF-8 text");
    at += length;
    // Duplicates are skipped, so the length limit below counts distinct characters.
    if (set.find(code) == std::u32string::npos) set += code;
  }
  if (set.empty() || set.size() > kMaxCharacterSetLength) throw Exception("A character set holds 1 to 255 characters");
  return set;
}

std::string CharacterSetText(std::u32string_view set) {
  std::string text;
  for (const char32_t code : set) AppendUtf8(text, code);
  return text;
}

std::vector<std::string> CharacterizeImage(const TLinearBitmap& image, const TCharacterMeasures& measures) {
  if (image.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedPixelFormat();
  const int32_t h = measures.height;
  const double white = h * 255.0;  // the column sum of an empty cell
  double darkest = white;
  for (const TCharacterMeasure& measure : measures.characters) darkest = std::min(darkest, measure.darkness);
  // Each character's darkness stretched so that the darkest stands for black and white for
  // white. A set with no ink at all stands for white throughout.
  std::vector<double> targets;
  for (const TCharacterMeasure& measure : measures.characters)
    targets.push_back(darkest < white ? white * (measure.darkness - darkest) / (white - darkest) : white);
  std::vector<std::string> rows;
  // Only full bands become rows: a 100-pixel-high image with cells 16 high gives 6 rows, and its
  // last 4 pixel rows are ignored.
  for (int32_t top = 0; h > 0 && top + h <= image.Height(); top += h)
    rows.push_back(TextRow(ColumnPrefix(image, top, h), measures, targets));
  return rows;
}

std::string CharacterizedText(const std::vector<std::string>& rows) {
  std::string text;
  // Every row, the last one too, ends with a line feed; no rows give empty text.
  for (const std::string& row : rows) (text += row) += '\n';
  return text;
}

void ScaleForColumns(TLinearBitmap& image, const TCharacterMeasures& measures, int32_t columns) {
  if (columns <= 0 || measures.characters.empty() || image.Width() <= 0) return;
  double widths = 0;
  for (const TCharacterMeasure& measure : measures.characters) widths += measure.width;
  // Columns times the mean character width, rounded halves to even: 80 columns at a mean width of
  // 7.5 give 600 pixels, and a 1200 x 900 image then becomes 600 x 450.
  const double width = std::max(1.0, RoundHalfEven(columns * widths / measures.characters.size()));
  const double height = std::max(1.0, RoundHalfEven(width * image.Height() / image.Width()));
  // The size is checked before resizing, so an oversized column count raises an error before any
  // resampling.
  if (width * height > kMaxScaledPixels) RaiseInvalidBitmapSize();
  ResizeBitmapInPlace(image, static_cast<int32_t>(width), static_cast<int32_t>(height), 1);
}

}  // namespace pixtrel
