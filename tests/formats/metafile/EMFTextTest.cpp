#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EMFPictureProbe.h"
#include "EMFTestRecords.h"
#include "formats/metafile/EMFRecordWriter.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/FixtureImages.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

using TBytes = std::vector<uint8_t>;

void PutLE32(TBytes& bytes, int64_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Raw record bytes as the 32-bit fields the writer takes, zero-padded to a whole field.
std::vector<int32_t> AsFields(TBytes bytes) {
  bytes.resize((bytes.size() + 3) / 4 * 4, 0);
  std::vector<int32_t> fields;
  for (size_t i = 0; i < bytes.size(); i += 4) fields.push_back(static_cast<int32_t>(ReadLE32(bytes.data() + i)));
  return fields;
}

struct TFontSpec {
  int32_t height = -40;  // a character height of 40 logical units
  int32_t escapement = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::u16string face = u"DejaVu Sans";

  TFontSpec& Height(int32_t value) { return height = value, *this; }
  TFontSpec& Escapement(int32_t value) { return escapement = value, *this; }
  TFontSpec& Italic() { return italic = true, *this; }
  TFontSpec& Underline() { return underline = true, *this; }
  TFontSpec& StrikeOut() { return strikeOut = true, *this; }
  TFontSpec& Face(std::u16string value) { return face = std::move(value), *this; }
};

// A font record (index, logical font) of Spec in slot Index, selected.
void CreateFont(TEMFWriter& w, uint32_t index, const TFontSpec& spec) {
  TBytes body;
  PutLE32(body, index);
  for (int64_t field :
       {int64_t{spec.height}, int64_t{0}, int64_t{spec.escapement}, int64_t{spec.escapement}, int64_t{400}})
    PutLE32(body, field);
  for (uint8_t flag : {uint8_t{spec.italic}, uint8_t{spec.underline}, uint8_t{spec.strikeOut}, uint8_t{0}, uint8_t{0},
                       uint8_t{0}, uint8_t{0}, uint8_t{0}})
    body.push_back(flag);
  for (size_t i = 0; i < 32; ++i) {
    const char16_t unit = i < spec.face.size() ? spec.face[i] : 0;
    body.push_back(static_cast<uint8_t>(unit)), body.push_back(static_cast<uint8_t>(unit >> 8));
  }
  w.Fields(kExtCreateFontW, AsFields(body)).Record(kSelectObject, {static_cast<int32_t>(index)});
}

struct TTextSpec {
  int32_t x = 0, y = 0;
  std::u16string text;
  uint32_t options = 0;
  std::vector<int32_t> rect = {0, 0, 0, 0};
  std::vector<int32_t> dx;
  // Fields a test may falsify; by default they describe the record truthfully.
  std::optional<int64_t> count, stringOffset, dxOffset;

  TTextSpec& Options(uint32_t value, std::vector<int32_t> rectangle) {
    return options = value, rect = std::move(rectangle), *this;
  }
  TTextSpec& Spacing(std::vector<int32_t> value) { return dx = std::move(value), *this; }
  TTextSpec& Count(int64_t value) { return count = value, *this; }
  TTextSpec& StringOffset(int64_t value) { return stringOffset = value, *this; }
  TTextSpec& SpacingOffset(int64_t value) { return dxOffset = value, *this; }
};

TTextSpec Text(int32_t x, int32_t y, std::u16string text) {
  TTextSpec spec;
  spec.x = x, spec.y = y, spec.text = std::move(text);
  return spec;
}

// An extended text record: bounds, graphics mode, scales, then the text block, the string and
// the spacing. Latin1 writes one byte per character (the 8-bit record).
void TextOut(TEMFWriter& w, const TTextSpec& spec, bool latin1 = false) {
  const size_t stringAt = 76;
  const size_t stringBytes = (spec.text.size() * (latin1 ? 1 : 2) + 3) / 4 * 4;
  TBytes body;  // from record offset 8
  for (int i = 0; i < 4; ++i) PutLE32(body, 0);
  PutLE32(body, 1), PutLE32(body, 0), PutLE32(body, 0);
  PutLE32(body, spec.x), PutLE32(body, spec.y);
  PutLE32(body, spec.count.value_or(static_cast<int64_t>(spec.text.size())));
  PutLE32(body, spec.stringOffset.value_or(stringAt));
  PutLE32(body, spec.options);
  for (int32_t side : spec.rect) PutLE32(body, side);
  PutLE32(body, spec.dxOffset.value_or(spec.dx.empty() ? 0 : stringAt + stringBytes));
  for (char16_t unit : spec.text) {
    body.push_back(static_cast<uint8_t>(unit));
    if (!latin1) body.push_back(static_cast<uint8_t>(unit >> 8));
  }
  body.resize(stringAt - 8 + stringBytes, 0);
  for (int32_t d : spec.dx) PutLE32(body, d);
  w.Fields(latin1 ? kExtTextOutA : kExtTextOutW, AsFields(body));
}

// The short text record with 8-bit characters and no rectangle.
void SmallTextOut(TEMFWriter& w, int32_t x, int32_t y, const std::string& text) {
  TBytes body;
  PutLE32(body, x), PutLE32(body, y), PutLE32(body, static_cast<int64_t>(text.size()));
  PutLE32(body, kEtoSmallChars | kEtoNoRect), PutLE32(body, 1), PutLE32(body, 0), PutLE32(body, 0);
  body.insert(body.end(), text.begin(), text.end());
  w.Fields(kSmallTextOut, AsFields(body));
}

// A page with red text in the transparent mode, aligned as Align, in Font.
TEMFWriter Page(int32_t width, int32_t height, int32_t align = kAlignBaseline, const TFontSpec& font = {}) {
  TEMFWriter w(width, height);
  w.Record(kSetBkMode, {kTransparent}).Record(kSetTextColor, {kRedRef}).Record(kSetTextAlign, {align});
  CreateFont(w, 1, font);
  return w;
}

TLinearBitmap Word(int32_t align, int32_t x, int32_t y, const std::u16string& text = u"Glyphs") {
  TEMFWriter w = Page(300, 110, align);
  TextOut(w, Text(x, y, text));
  return RenderOnWhite(w);
}

// How the test word lies in DejaVu Sans at a character height of 40 pixels, as FreeType lays
// it out through another program (tests/data/metafile/gen_text_reference.py).
struct TReference {
  double left, top, right, bottom, advance, ascent, descent;
};

TReference ReadReference() {
  std::ifstream in(std::string(PIXTREL_TEST_DATA) + "/metafile/text_reference.txt");
  std::string line;
  std::getline(in, line);  // the column names
  std::string word;
  int size = 0;
  TReference r{};
  in >> word >> size >> r.left >> r.top >> r.right >> r.bottom >> r.advance >> r.ascent >> r.descent;
  EXPECT_TRUE(in) << "text_reference.txt unreadable";
  EXPECT_EQ(word, "Glyphs");
  EXPECT_EQ(size, 40);
  return r;
}

// Within two pixels: the other layout rounds its metrics to whole pixels and hints.
constexpr double kNear = 2;

TEST(EMFTextTest, WordHasTheInkOfTheFontsLayoutInTheTextColor) {
  const TReference ref = ReadReference();
  const TLinearBitmap picture = Word(kAlignBaseline, 20, 60);
  const TColorBox ink = BoxOf(picture, kRed);
  EXPECT_NEAR(ink.left, 20 + ref.left, kNear);
  EXPECT_NEAR(ink.top, 60 + ref.top, kNear);
  EXPECT_NEAR(ink.right, 20 + ref.right, kNear);
  EXPECT_NEAR(ink.bottom, 60 + ref.bottom, kNear);
  // Solid glyphs in the text colour on the untouched background, nothing in between.
  EXPECT_GT(ink.count, 1000);
  EXPECT_EQ(ink.count + BoxOf(picture, kWhite).count, int64_t{picture.Width()} * picture.Height());
}

TEST(EMFTextTest, AlignmentMovesTheInkAroundTheReferencePoint) {
  const TReference ref = ReadReference();
  const TColorBox base = BoxOf(Word(kAlignBaseline, 150, 50), kRed);
  struct TCase {
    const char* name;
    int32_t align;
    double along, down;  // expected shift of the ink from the left end of the baseline
  };
  const TCase cases[] = {
      {"left top (the default)", 0, 0, ref.ascent},
      {"right top", kAlignRight, -ref.advance, ref.ascent},
      {"centre top", kAlignCentre, -ref.advance / 2, ref.ascent},
      {"left bottom", kAlignBottom, 0, -ref.descent},
      {"right baseline", kAlignRight | kAlignBaseline, -ref.advance, 0},
      {"centre bottom", kAlignCentre | kAlignBottom, -ref.advance / 2, -ref.descent},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TColorBox ink = BoxOf(Word(c.align, 150, 50), kRed);
    EXPECT_NEAR(ink.left - base.left, c.along, kNear);
    EXPECT_NEAR(ink.top - base.top, c.down, kNear);
    EXPECT_EQ(ink.Width(), base.Width());
  }
}

TEST(EMFTextTest, EscapementTurnsTheLineCounterClockwise) {
  const TColorBox flat = BoxOf(Word(kAlignBaseline, 20, 60), kRed);
  TEMFWriter w = Page(100, 200, kAlignBaseline, TFontSpec().Escapement(900));
  TextOut(w, Text(60, 180, u"Glyphs"));
  const TColorBox turned = BoxOf(RenderOnWhite(w), kRed);
  EXPECT_NEAR(turned.Width(), flat.Height(), kNear);
  EXPECT_NEAR(turned.Height(), flat.Width(), kNear);
  // Reading upwards from the reference point, tops of the letters to the left.
  EXPECT_NEAR(turned.bottom, 180 - (flat.left - 20), kNear);
  EXPECT_NEAR(turned.right, 60 + (flat.bottom - 60), kNear);
}

TEST(EMFTextTest, BackgroundBoxInOpaqueModeAndOpaqueRectangle) {
  const TReference ref = ReadReference();
  const auto render = [](int32_t mode, uint32_t options) {
    TEMFWriter w = Page(200, 100);
    w.Record(kSetBkMode, {mode}).Record(kSetBkColor, {kBlueRef});
    TextOut(w, Text(20, 60, u"Glyphs").Options(options, {150, 10, 190, 30}));
    return RenderOnWhite(w);
  };
  // The cell of the line: the advance wide, ascent + descent high, glyphs drawn over it.
  const TLinearBitmap opaque = render(kOpaque, 0);
  const TColorBox cell = BoxOf(opaque, kBlue);
  EXPECT_NEAR(cell.left, 20, 1);
  EXPECT_NEAR(cell.Width(), ref.advance, kNear);
  EXPECT_NEAR(cell.top, 60 - ref.ascent, kNear);
  EXPECT_NEAR(cell.bottom, 60 + ref.descent, kNear);
  EXPECT_EQ(BoxOf(opaque, kRed).count, BoxOf(Word(kAlignBaseline, 20, 60), kRed).count);

  EXPECT_EQ(BoxOf(render(kTransparent, 0), kBlue).count, 0);
  // The record's own rectangle, filled whatever the mode.
  const TColorBox rectangle = BoxOf(render(kTransparent, kEtoOpaque), kBlue);
  EXPECT_EQ(rectangle.count, 40 * 20);
  EXPECT_EQ(rectangle.left, 150);
  EXPECT_EQ(rectangle.top, 10);
}

TEST(EMFTextTest, ClippedTextStaysInItsRectangle) {
  TEMFWriter w = Page(200, 100);
  TextOut(w, Text(20, 60, u"Glyphs").Options(kEtoClipped, {40, 35, 80, 65}));
  const TColorBox ink = BoxOf(RenderOnWhite(w), kRed);
  EXPECT_GT(ink.count, 100);
  EXPECT_GE(ink.left, 40);
  EXPECT_GE(ink.top, 35);
  EXPECT_LE(ink.right, 80);
  EXPECT_LE(ink.bottom, 65);
}

TEST(EMFTextTest, CurrentPositionCarriesTextOn) {
  TEMFWriter pieces = Page(300, 110, kAlignBaseline | kAlignUpdateCp);
  pieces.Record(kMoveTo, {20, 60});
  TextOut(pieces, Text(999, 999, u"Gly"));  // the reference point is ignored
  TextOut(pieces, Text(0, 0, u"phs"));
  EXPECT_TRUE(SamePixels(RenderOnWhite(pieces), Word(kAlignBaseline, 20, 60)));

  // Right-aligned text ends at the position and leaves it at its start.
  TEMFWriter backwards = Page(300, 110, kAlignRight | kAlignBaseline | kAlignUpdateCp);
  backwards.Record(kMoveTo, {200, 60});
  TextOut(backwards, Text(0, 0, u"phs"));
  TextOut(backwards, Text(0, 0, u"Gly"));
  const TColorBox ink = BoxOf(RenderOnWhite(backwards), kRed);
  const TColorBox whole = BoxOf(Word(kAlignRight | kAlignBaseline, 200, 60), kRed);
  EXPECT_NEAR(ink.left, whole.left, 1);
  EXPECT_NEAR(ink.right, whole.right, 1);
}

TEST(EMFTextTest, SpacingArrayPlacesEachCharacter) {
  TEMFWriter one = Page(200, 100);
  TextOut(one, Text(20, 60, u"I").Spacing({70}));
  TEMFWriter two = Page(200, 100);
  TextOut(two, Text(20, 60, u"II").Spacing({70, 70}));
  const TColorBox single = BoxOf(RenderOnWhite(one), kRed);
  const TColorBox pair = BoxOf(RenderOnWhite(two), kRed);
  EXPECT_EQ(pair.left, single.left);
  EXPECT_EQ(pair.right - single.right, 70);
  EXPECT_EQ(pair.count, 2 * single.count);
}

TEST(EMFTextTest, EightBitAndShortRecordsDrawAsTheWideOne) {
  const std::u16string text = u"Caf\u00e9";
  TEMFWriter wide = Page(200, 100);
  TextOut(wide, Text(20, 60, text));
  TEMFWriter narrow = Page(200, 100);
  TextOut(narrow, Text(20, 60, text), true);
  TEMFWriter small = Page(200, 100);
  SmallTextOut(small, 20, 60, "Caf\xe9");
  const TLinearBitmap expected = RenderOnWhite(wide);
  EXPECT_GT(BoxOf(expected, kRed).count, 500);
  EXPECT_TRUE(SamePixels(RenderOnWhite(narrow), expected));
  EXPECT_TRUE(SamePixels(RenderOnWhite(small), expected));
}

TEST(EMFTextTest, UnderlineAndStrikeOutRunTheLengthOfTheLine) {
  const TReference ref = ReadReference();
  const auto bar = [](const TFontSpec& font) {
    TEMFWriter w = Page(200, 100, kAlignBaseline, font);
    TextOut(w, Text(20, 90, u"Glyphs"));
    TextOut(w, Text(20, 20, u"  "));
    return RenderOnWhite(w);
  };
  // Spaces have no ink: what the second line shows is its line alone.
  const TLinearBitmap underlined = bar(TFontSpec().Underline());
  const TLinearBitmap struck = bar(TFontSpec().StrikeOut());
  for (const TLinearBitmap* picture : {&underlined, &struck}) {
    TLinearBitmap top(200, 40, TPixelFormat::Bgr24);
    for (int32_t y = 0; y < 40; ++y) std::copy_n(picture->Row(y), 600, top.Row(y));
    const TColorBox line = BoxOf(top, kRed);
    EXPECT_NEAR(line.Width(), 2 * 0.318 * 40, kNear);  // a space is 0.318 em wide
    EXPECT_LE(line.Height(), 4);
    if (picture == &underlined) {
      EXPECT_GE(line.top, 20);
    } else {
      EXPECT_LT(line.bottom, 20);
    }
  }
  // Under the word the line spans its whole advance.
  const TColorBox word = BoxOf(underlined, kRed);
  EXPECT_NEAR(word.right - 20, ref.advance, kNear);
}

// Where no italic face is installed the upright one is slanted: either way the stroke leans right.
TEST(EMFTextTest, ItalicLeansTheGlyphs) {
  const auto stroke = [](const TFontSpec& font) {
    TEMFWriter w = Page(100, 100, kAlignBaseline, font);
    TextOut(w, Text(20, 60, u"l"));
    return RenderOnWhite(w);
  };
  const auto firstInk = [](const TLinearBitmap& picture, int32_t y) {
    for (int32_t x = 0; x < picture.Width(); ++x)
      if (PixelOf(picture, x, y) == kRed) return x;
    return -1;
  };
  const TLinearBitmap upright = stroke(TFontSpec());
  const TLinearBitmap italic = stroke(TFontSpec().Italic());
  const TColorBox box = BoxOf(italic, kRed);
  EXPECT_EQ(firstInk(upright, box.top), firstInk(upright, box.bottom - 1));
  EXPECT_GE(firstInk(italic, box.top) - firstInk(italic, box.bottom - 1), 4);
  EXPECT_GE(box.Width(), BoxOf(upright, kRed).Width() + 4);
}

TEST(EMFTextTest, FaceNobodyHasAndStockFontDrawInTheDefaultFace) {
  const TColorBox large = BoxOf(Word(kAlignBaseline, 20, 60), kRed);
  TEMFWriter unknown = Page(300, 110, kAlignBaseline, TFontSpec().Face(u"No Such Face Anywhere 12345"));
  TextOut(unknown, Text(20, 60, u"Glyphs"));
  const TColorBox fallback = BoxOf(RenderOnWhite(unknown), kRed);
  EXPECT_GT(fallback.count, 500);
  EXPECT_NEAR(fallback.Height(), large.Height(), 4);

  // The system font, selected by its stock number, has a cell of 16 units.
  TEMFWriter stock = Page(300, 110);
  stock.Record(kSelectObject, {static_cast<int32_t>(0x8000000Du)});
  TextOut(stock, Text(20, 60, u"Glyphs"));
  const TColorBox small = BoxOf(RenderOnWhite(stock), kRed);
  EXPECT_GT(small.count, 50);
  EXPECT_NEAR(small.Height(), large.Height() * 16.0 / 40 * 2048 / (1901 + 483), kNear);
}

// Loads on several threads share the process's faces and draw alike.
TEST(EMFTextTest, ConcurrentLoadsDrawAlike) {
  const TLinearBitmap expected = Word(kAlignBaseline, 20, 60);
  std::vector<TLinearBitmap> results(4);
  std::vector<std::thread> threads;
  for (TLinearBitmap& result : results)
    threads.emplace_back([&result] {
      for (int i = 0; i < 10; ++i) result = Word(kAlignBaseline, 20, 60);
    });
  for (std::thread& thread : threads) thread.join();
  for (const TLinearBitmap& result : results) EXPECT_TRUE(SamePixels(result, expected));
}

TEST(EMFTextTest, TextStaysUprightWhenLogicalYRunsUp) {
  // Logical y up, one unit per pixel: the reference (20, -60) is device (20, 60).
  TEMFWriter w(300, 110);
  w.Record(kSetMapMode, {kAnisotropic}).Record(kSetWindowExt, {100, -100}).Record(kSetViewportExt, {100, 100});
  w.Record(kSetBkMode, {kTransparent}).Record(kSetTextColor, {kRedRef}).Record(kSetTextAlign, {kAlignBaseline});
  CreateFont(w, 1, {});
  TextOut(w, Text(20, -60, u"Glyphs"));
  const TColorBox ink = BoxOf(RenderOnWhite(w), kRed);
  const TColorBox upright = BoxOf(Word(kAlignBaseline, 20, 60), kRed);
  EXPECT_NEAR(ink.left, upright.left, 1);
  EXPECT_NEAR(ink.top, upright.top, 1);
  EXPECT_NEAR(ink.bottom, upright.bottom, 1);
  EXPECT_NEAR(ink.count, upright.count, upright.count / 50);
}

// A text or font record that cannot be played is left out; the text after it is drawn.
TEST(EMFTextTest, MalformedTextRecordsAreSkipped) {
  const auto goodText = [](TEMFWriter& w) { TextOut(w, Text(5, 30, u"ab")); };
  TEMFWriter good = Page(50, 50);
  goodText(good);
  const TLinearBitmap expected = RenderOnWhite(good);
  struct TCase {
    const char* name;
    std::function<void(TEMFWriter&)> write;
  };
  const auto text = [](TTextSpec spec) { return [spec](TEMFWriter& w) { TextOut(w, spec); }; };
  const TCase cases[] = {
      {"string offset past the record", text(Text(0, 0, u"ab").StringOffset(4000))},
      {"count beyond the record", text(Text(0, 0, u"ab").Count(100))},
      {"count that wraps when doubled", text(Text(0, 0, u"ab").Count(0x80000001))},
      {"spacing offset past the record", text(Text(0, 0, u"ab").Spacing({5, 5}).SpacingOffset(4000))},
      {"spacing array cut short", text(Text(0, 0, u"ab").Spacing({5}).Count(2))},
      {"font without its face",
       [](TEMFWriter& w) {
         w.Record(kExtCreateFontW, {3, -40, 0, 0, 0, 400});
       }},
      {"short text without its characters",
       [](TEMFWriter& w) {
         w.Record(kSmallTextOut, {0, 0, 50, static_cast<int32_t>(kEtoSmallChars | kEtoNoRect), 1, 0, 0});
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEMFWriter w = Page(50, 50);
    c.write(w);
    goodText(w);
    TLinearBitmap picture;
    EXPECT_EQ(MessageOf([&] { picture = RenderOnWhite(w); }), "");
    EXPECT_TRUE(SamePixels(picture, expected));
  }
}

// The string is cut at 65536 characters and what misses the picture costs little; a file of
// many such lines still runs out of its drawing budget.
TEST(EMFTextTest, HugeStringsInAHugeFontAreBounded) {
  TEMFWriter one = Page(100, 100, kAlignBaseline, TFontSpec().Height(-100000));
  TextOut(one, Text(0, 50, std::u16string(1000000, u'\u2588')));  // full blocks, each covering its cell
  EXPECT_EQ(BoxOf(RenderOnWhite(one), kRed).count, 100 * 100);

  TEMFWriter many = Page(100, 100, kAlignBaseline, TFontSpec().Height(-100000));
  for (int i = 0; i < 20; ++i) TextOut(many, Text(0, 50, std::u16string(65536, u'W')));
  EXPECT_EQ(MessageOf([&] { RenderOnWhite(many); }), kDrawingLimitMessage);
}

// tests/data/metafile/text.emf, from another program's GDI-style writer: a frame of 26.46 mm
// gives 100 pixels over bounds of 85 device pixels, so device y lands on picture y * 100 / 85.
TEST(EMFTextTest, FileOfAnotherWriterDrawsItsText) {
  const std::vector<uint8_t> bytes = ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/metafile/text.emf");
  TLinearBitmap picture;
  RenderEMF(bytes.data(), bytes.size(), kWhite, picture);
  const double scale = 100.0 / 85;
  // "Text" on the baseline y = 30, capitals 0.73 em (20 units) high, from x = 10.
  const TColorBox red = BoxOf(picture, kRed);
  EXPECT_NEAR(red.bottom, 30 * scale, kNear);
  EXPECT_NEAR(red.top, (30 - 0.73 * 20) * scale, kNear);
  EXPECT_NEAR(red.left, 10 * scale, kNear);
  // "Line", aligned by its top at y = 60, on a yellow cell of the opaque mode and underlined
  // in blue across its whole advance.
  const TColorBox cell = BoxOf(picture, MakeColor(255, 255, 0));
  const TColorBox blue = BoxOf(picture, kBlue);
  EXPECT_NEAR(cell.top, 60 * scale, kNear);
  EXPECT_GT(blue.count, 50);
  EXPECT_GE(blue.left, cell.left);
  EXPECT_LE(blue.right, cell.right);
  EXPECT_LE(blue.bottom, cell.bottom);
  EXPECT_NEAR(blue.right - blue.left, cell.right - cell.left, kNear);
}

}  // namespace
