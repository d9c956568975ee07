/*
 * Checks how the metafile renderer places and mixes what it draws. The cases cover world
 * transforms and their combining modes, paths that are filled, stroked or used as a clip, clip
 * rectangles and regions under each combining mode, the pen's raster operations, and bitmap
 * records placed through the mapping and mixed by their own operation. Helpers build record fields
 * by hand: FilledBox for a brush-filled rectangle after setup records, Transform and Joined for
 * matrices and concatenated fields, RegionData and SelectRegion for clip regions, and Bitmap24 and
 * BitmapRecordFields for 24-bit bitmaps. Further tests read files of another writer, check
 * drawing-limit refusals and check the ceiling TClipRegionKeeper puts on clip regions alive at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "formats/metafile/ClipRegionKeeper.h"
#include "formats/metafile/EMFPictureProbe.h"
#include "formats/metafile/EMFRecordWriter.h"
#include "formats/metafile/EMFTestRecords.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

using TRecords = std::vector<std::pair<uint32_t, std::vector<int32_t>>>;

// A picture of Width x Height with a solid brush of BrushRef and no pen, the records of
// Setup, then the rectangle Box.
TEMFWriter FilledBox(int32_t width, int32_t height, int32_t brushRef, const TRecords& setup,
                     const std::vector<int32_t>& box) {
  TEMFWriter writer(width, height);
  // The null pen leaves the drawn area exactly the box's filled pixels, so the sketches show only
  // the brush.
  writer.Record(kCreateBrush, {1, 0, brushRef, 0}).Record(kSelectObject, {1}).Record(kSelectObject, {kNullPen});
  // Setup records play after the brush is selected but before the box, so any transform, clip or
  // mode they set applies to the box.
  for (const auto& [type, fields] : setup) writer.Fields(type, fields);
  writer.Fields(kRectangle, box);
  return writer;
}

std::vector<int32_t> Transform(float m11, float m12, float m21, float m22, float dx, float dy) {
  // Each float goes through FloatField into one field, in the order m11, m12, m21, m22, dx, dy. A
  // point maps to x' = m11 x + m21 y + dx and y' = m12 x + m22 y + dy, as the quarter-turn case
  // bears out.
  return {FloatField(m11), FloatField(m12), FloatField(m21), FloatField(m22), FloatField(dx), FloatField(dy)};
}

// Takes the first list by value, appends the second and returns it, so calls nest to build a
// record from several parts.
std::vector<int32_t> Joined(std::vector<int32_t> first, const std::vector<int32_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The smallest box around the pixels of Color: left, top, right, bottom (inclusive).
std::vector<int32_t> BoxOf(const TLinearBitmap& picture, TColor color) {
  // Starts inverted, with left and top at the picture's size and right and bottom at -1, so a
  // colour that never occurs returns exactly this box.
  std::vector<int32_t> box{picture.Width(), picture.Height(), -1, -1};
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (PixelOf(picture, x, y) != color) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
  }
  return box;
}

TEST(EMFGeometryTest, WorldTransformMovesTurnsAndScalesShapes) {
  struct TCase {
    const char* name;
    TRecords setup;
    std::vector<int32_t> box;
    std::vector<std::string> expected;
  };
  // Quarter turn: x' = 6 - y and y' = x take the box 0 ... 4 by 0 ... 2 to 4 ... 6 by 0 ... 4,
  // columns 4 and 5 and rows 0 to 3. The singular matrix has determinant 1 - 1 = 0; like the NaN
  // matrix it is dropped, and the box stays where it was.
  const TCase cases[] = {
      {"a quarter turn and a move",
       {{kSetWorldTransform, Transform(0, 1, -1, 0, 6, 0)}},
       {0, 0, 4, 2},
       {"....rr..", "....rr..", "....rr..", "....rr..", "........"}},
      {"axis-aligned scaling keeps the box's pixels",
       {{kSetWorldTransform, Transform(2, 0, 0, 2, 0, 0)}},
       {1, 1, 3, 2},
       {"........", "........", "..rrrr..", "..rrrr..", "........"}},
      {"a mirror",
       {{kSetWorldTransform, Transform(-1, 0, 0, 1, 8, 0)}},
       {0, 0, 2, 1},
       {"......rr", "........", "........", "........", "........"}},
      {"a singular matrix is ignored",
       {{kSetWorldTransform, Transform(1, 1, 1, 1, 3, 0)}},
       {0, 0, 2, 1},
       {"rr......", "........", "........", "........", "........"}},
      {"a matrix that is not finite is ignored",
       {{kSetWorldTransform, Transform(NAN, 0, 0, 1, 0, 0)}},
       {0, 0, 2, 1},
       {"rr......", "........", "........", "........", "........"}},
      {"a restored state takes the transform back",
       {{kSaveDC, {}}, {kSetWorldTransform, Transform(1, 0, 0, 1, 5, 3)}, {kRestoreDC, {-1}}},
       {0, 0, 2, 1},
       {"rr......", "........", "........", "........", "........"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case renders a fresh 8 x 5 picture, so one case's transform never reaches another.
    EXPECT_EQ(SketchOf(RenderOnWhite(FilledBox(8, 5, kRedRef, c.setup, c.box))), c.expected);
  }
}

TEST(EMFGeometryTest, SquareTurnedByAnEighthKeepsItsAreaAndCentre) {
  // A 20 x 20 square about the origin, turned 45 degrees and moved to the middle of 40 x 40.
  const float c = std::sqrt(0.5f);
  const TLinearBitmap picture = RenderOnWhite(
      FilledBox(40, 40, kRedRef, {{kSetWorldTransform, Transform(c, c, -c, c, 20, 20)}}, {-10, -10, 10, 10}));
  // Rows of centres 0.5 ... 13.5 from the middle hold 2 * (14 - k) pixels each: 420 in all,
  // where the diamond's area is 400.
  EXPECT_EQ(PixelsOf(picture, kRed), 420);
  // The corners reach out along the axes to 10 * sqrt(2) from the centre.
  EXPECT_EQ(BoxOf(picture, kRed), (std::vector<int32_t>{6, 6, 33, 33}));
  EXPECT_EQ(PixelOf(picture, 20, 20), kRed);
  EXPECT_EQ(PixelOf(picture, 8, 8), kProbeWhite);  // the square's unturned corner
  // The diamond must be symmetric across the line between columns 19 and 20.
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(PixelOf(picture, x, y), PixelOf(picture, 39 - x, y)) << x << "," << y;
}

TEST(EMFGeometryTest, EllipseTurnedByAnEighthKeepsItsAreaAndSymmetry) {
  // c = sqrt(0.5) ≈ 0.7071 is both the cosine and the sine of 45 degrees.
  const float c = std::sqrt(0.5f);
  TEMFWriter writer(40, 40);
  writer.Record(kCreateBrush, {1, 0, kRedRef, 0}).Record(kSelectObject, {1}).Record(kSelectObject, {kNullPen});
  // The transform moves the origin to 20,20, so the box -15 ... 15 by -6 ... 6 is centred in the
  // picture before it turns.
  writer.Fields(kSetWorldTransform, Transform(c, c, -c, c, 20, 20)).Record(kEllipse, {-15, -6, 15, 6});
  const TLinearBitmap picture = RenderOnWhite(writer);
  // The polygon of the curve lies within a quarter pixel inside it: a few per cent less area.
  EXPECT_NEAR(static_cast<double>(PixelsOf(picture, kRed)), 3.14159 * 15 * 6, 14.0);
  EXPECT_EQ(PixelOf(picture, 29, 29), kRed);  // along the long axis, turned onto the diagonal
  EXPECT_EQ(PixelOf(picture, 29, 10), kProbeWhite);
  // Counts the pixels that differ from their image under a half turn about the centre; at most 4
  // may differ.
  int64_t asymmetric = 0;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) asymmetric += PixelOf(picture, x, y) != PixelOf(picture, 39 - x, 39 - y);
  EXPECT_LE(asymmetric, 4);
}

TEST(EMFGeometryTest, ModifyWorldTransformCombinesInEachMode) {
  // The transform in use moves by 5; the record's own doubles along x.
  struct TCase {
    const char* name;
    int32_t mode;
    std::vector<int32_t> given;
    int32_t left, right;  // the red pixels of the unit box 0 ... 1 along x
  };
  // The file sets a move by 5 and then modifies it with a doubling along x. Left multiply doubles
  // first: the unit box 0 ... 1 becomes 0 ... 2 and then 5 ... 7, pixels 5 and 6. Right multiply
  // moves first: 5 ... 6, doubled to 10 ... 12, pixels 10 and 11. Identity drops both for pixel 0,
  // and set gives 0 ... 2, pixels 0 and 1.
  const TCase cases[] = {
      {"identity", 1, Transform(2, 0, 0, 1, 0, 0), 0, 0},
      {"left multiply doubles first, then moves", 2, Transform(2, 0, 0, 1, 0, 0), 5, 6},
      {"right multiply moves first, then doubles", 3, Transform(2, 0, 0, 1, 0, 0), 10, 11},
      {"set replaces", 4, Transform(2, 0, 0, 1, 0, 0), 0, 1},
      {"an unknown mode changes nothing", 9, Transform(2, 0, 0, 1, 0, 0), 5, 5},
      {"a singular result is ignored", 2, Transform(0, 0, 0, 1, 0, 0), 5, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Joined appends the mode after the six matrix fields of the modifying record.
    const TRecords setup{{kSetWorldTransform, Transform(1, 0, 0, 1, 5, 0)},
                         {kModifyWorldTransform, Joined(c.given, {c.mode})}};
    EXPECT_EQ(BoxOf(RenderOnWhite(FilledBox(16, 2, kRedRef, setup, {0, 0, 1, 1})), kRed),
              (std::vector<int32_t>{c.left, 0, c.right, 0}));
  }
}

TEST(EMFGeometryTest, PenWidensWithTheWorldTransform) {
  TEMFWriter writer(20, 20);
  // Slot 1 is a red pen one unit wide; the transform then scales by 4, turning the line from 1,2
  // to 4,2 into 4,8 to 16,8.
  writer.Record(kCreatePen, {1, 0, 1, 0, kRedRef}).Record(kSelectObject, {1});
  writer.Fields(kSetWorldTransform, Transform(4, 0, 0, 4, 0, 0));
  writer.Record(kMoveTo, {1, 2}).Record(kLineTo, {4, 2});
  const TLinearBitmap picture = RenderOnWhite(writer);
  // A pen one unit wide is four pixels wide about y = 8.
  int32_t column = 0;
  // Counts the red pixels down column 8, inside the line's length; rows 6 to 9 make the four.
  for (int32_t y = 0; y < 20; ++y) column += PixelOf(picture, 8, y) == kRed;
  EXPECT_EQ(column, 4);
  EXPECT_EQ(PixelOf(picture, 8, 6), kRed);
  EXPECT_EQ(PixelOf(picture, 8, 9), kRed);
}

// A square path 1 ... 5 drawn by lines and closed.
void SquarePath(TEMFWriter& writer) {
  // Lines after BeginPath are recorded, not drawn. CloseFigure joins 1,5 back to 1,1 before
  // EndPath ends the recording.
  writer.Record(kBeginPath, {}).Record(kMoveTo, {1, 1}).Record(kLineTo, {5, 1}).Record(kLineTo, {5, 5});
  writer.Record(kLineTo, {1, 5}).Record(kCloseFigure, {}).Record(kEndPath, {});
}

TEST(EMFGeometryTest, PathsAreFilledOutlinedOrDroppedOnlyWhenAsked) {
  struct TCase {
    const char* name;
    uint32_t use;  // 0: no use of the path
    std::vector<std::string> expected;
  };
  const std::vector<std::string> blank(7, ".......");
  const TCase cases[] = {
      // The path stays until it is used: the last fill uses it.
      {"recording draws nothing", 0, {".......", ".bbbb..", ".bbbb..", ".bbbb..", ".bbbb..", ".......", "......."}},
      {"filled", kFillPath, {".......", ".rrrr..", ".rrrr..", ".rrrr..", ".rrrr..", ".......", "......."}},
      {"outlined", kStrokePath, {".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."}},
      {"outlined and filled",
       kStrokeAndFillPath,
       {".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}},
      {"aborted", kAbortPath, blank},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEMFWriter writer(7, 7);
    // The black pen and red brush are in use for the first use of the path.
    writer.Record(kCreateBrush, {1, 0, kRedRef, 0}).Record(kSelectObject, {1}).Record(kSelectObject, {kBlackPen});
    SquarePath(writer);
    // Abort drops the recorded path, so the fill after it finds nothing to fill.
    if (c.use == kAbortPath) writer.Record(kAbortPath, {}).Record(kFillPath, {0, 0, 0, 0});
    if (c.use != 0 && c.use != kAbortPath) writer.Record(c.use, {0, 0, 0, 0});
    // A used path is gone: filling again draws nothing more.
    writer.Record(kSelectObject, {kNullPen}).Record(kCreateBrush, {2, 0, kBlueRef, 0}).Record(kSelectObject, {2});
    writer.Record(kFillPath, {0, 0, 0, 0});
    // Filling gives columns and rows 1 to 4, leaving out the right and bottom edge at 5; the
    // stroke runs along 1 ... 5 inclusive.
    EXPECT_EQ(SketchOf(RenderOnWhite(writer)), c.expected);
  }
}

TEST(EMFGeometryTest, ShapesGoIntoThePathWithTheirTransform) {
  TEMFWriter writer(8, 4);
  writer.Record(kCreateBrush, {1, 0, kRedRef, 0}).Record(kSelectObject, {1}).Record(kSelectObject, {kNullPen});
  // The transform moving x by 4 is set after BeginPath and applies to the shapes as they enter the
  // path.
  writer.Record(kBeginPath, {}).Fields(kSetWorldTransform, Transform(1, 0, 0, 1, 4, 0));
  // The rectangle 0 ... 2 by 1 ... 3 enters as 4 ... 6 by 1 ... 3. The polyline enters as 0,0 to
  // 2,0 to 2,2 and, once filled, closes to a triangle covering 0,0, 1,0 and 1,1.
  writer.Record(kRectangle, {0, 1, 2, 3}).Points(kPolyline16, {{-4, 0}, {-2, 0}, {-2, 2}}).Record(kEndPath, {});
  // The transform is reset before FillPath, yet the shapes keep their moved places, so points are
  // fixed when they join the path.
  writer.Fields(kSetWorldTransform, Transform(1, 0, 0, 1, 0, 0)).Record(kFillPath, {0, 0, 0, 0});
  EXPECT_EQ(SketchOf(RenderOnWhite(writer)),
            (std::vector<std::string>{"rr......", ".r..rr..", "....rr..", "........"}));
}

// Region data of device rectangles, as a select-clip-region record's fields after its mode.
std::vector<int32_t> RegionData(const std::vector<std::vector<int32_t>>& rectangles) {
  // A 32-byte header with the rectangle count and their size at 16 bytes each, then four fields
  // per rectangle. For two rectangles: count 2, 32 bytes, and eight fields after the header's
  // eight.
  std::vector<int32_t> data{
      32, 1, static_cast<int32_t>(rectangles.size()), static_cast<int32_t>(rectangles.size() * 16), 0, 0, 0, 0};
  for (const std::vector<int32_t>& r : rectangles) data.insert(data.end(), r.begin(), r.end());
  return data;
}

std::vector<int32_t> SelectRegion(int32_t mode, const std::vector<std::vector<int32_t>>& rectangles) {
  const std::vector<int32_t> data = RegionData(rectangles);
  // Puts the data's byte size (four per field) and the mode in front. One rectangle gives 8 + 4 =
  // 12 fields, 48 bytes, the size the malformed region case below begins with.
  return Joined({static_cast<int32_t>(data.size() * 4), mode}, data);
}

TEST(EMFGeometryTest, ClipKeepsFillsInsideIt) {
  struct TCase {
    const char* name;
    TRecords clip;
    std::vector<std::string> expected;
  };
  // Region xor: the clip 0 ... 3 by 0 ... 4 xor 2 ... 4 by 0 ... 1 removes 2,0 and adds 3,0, so
  // row 0 reads rr.r. Difference takes column 1 out of 0 ... 3 by 0 ... 2. The meta region 0 ... 3
  // stays under the copied 2 ... 6, leaving only column 2.
  const TCase cases[] = {
      {"intersect a rectangle", {{kIntersectClipRect, {2, 1, 5, 3}}}, {"......", "..rrr.", "..rrr.", "......"}},
      {"exclude a rectangle", {{kExcludeClipRect, {1, 1, 5, 3}}}, {"rrrrrr", "r....r", "r....r", "rrrrrr"}},
      {"logical rectangles go through the mapping",
       {{kSetMapMode, {kAnisotropic}},
        {kSetWindowExt, {1, 1}},
        {kSetViewportExt, {2, 2}},
        {kIntersectClipRect, {1, 0, 2, 1}},
        {kSetMapMode, {1}}},
       {"..rr..", "..rr..", "......", "......"}},
      {"region and",
       {{kIntersectClipRect, {0, 0, 3, 4}}, {kExtSelectClipRgn, SelectRegion(kRgnAnd, {{2, 0, 6, 2}})}},
       {"..r...", "..r...", "......", "......"}},
      {"region or",
       {{kIntersectClipRect, {0, 0, 1, 4}}, {kExtSelectClipRgn, SelectRegion(kRgnOr, {{4, 2, 6, 4}})}},
       {"r.....", "r.....", "r...rr", "r...rr"}},
      {"region xor",
       {{kIntersectClipRect, {0, 0, 3, 4}}, {kExtSelectClipRgn, SelectRegion(kRgnXor, {{2, 0, 4, 1}})}},
       {"rr.r..", "rrr...", "rrr...", "rrr..."}},
      {"region difference",
       {{kIntersectClipRect, {0, 0, 3, 2}}, {kExtSelectClipRgn, SelectRegion(kRgnDiff, {{1, 0, 2, 4}})}},
       {"r.r...", "r.r...", "......", "......"}},
      {"region copy of two rectangles",
       {{kIntersectClipRect, {0, 0, 1, 1}}, {kExtSelectClipRgn, SelectRegion(kRgnCopy, {{0, 3, 2, 4}, {5, 0, 6, 1}})}},
       {".....r", "......", "......", "rr...."}},
      {"copying no region ends the clip",
       {{kIntersectClipRect, {0, 0, 1, 1}}, {kExtSelectClipRgn, {0, kRgnCopy}}},
       {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
      {"the clip moves by an offset",
       {{kIntersectClipRect, {0, 0, 2, 2}}, {kOffsetClipRgn, {3, 1}}},
       {"......", "...rr.", "...rr.", "......"}},
      {"a restored state takes the clip back",
       {{kIntersectClipRect, {0, 0, 3, 4}}, {kSaveDC, {}}, {kExcludeClipRect, {0, 0, 6, 4}}, {kRestoreDC, {-1}}},
       {"rrr...", "rrr...", "rrr...", "rrr..."}},
      {"the meta region stays beneath a copied region",
       {{kIntersectClipRect, {0, 0, 3, 4}},
        {kSetMetaRgn, {}},
        {kExtSelectClipRgn, SelectRegion(kRgnCopy, {{2, 0, 6, 4}})}},
       {"..r...", "..r...", "..r...", "..r..."}},
      {"a path as the clip",
       {{kBeginPath, {}},
        {kMoveTo, {1, 0}},
        {kLineTo, {3, 0}},
        {kLineTo, {3, 2}},
        {kLineTo, {1, 2}},
        {kEndPath, {}},
        {kSelectClipPath, {kRgnCopy}}},
       {".rr...", ".rr...", "......", "......"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The box covers the whole 6 x 4 picture, so the red pixels trace the clip itself.
    EXPECT_EQ(SketchOf(RenderOnWhite(FilledBox(6, 4, kRedRef, c.clip, {0, 0, 6, 4}))), c.expected);
  }
}

TEST(EMFGeometryTest, RasterOperationsMixThePenAndBrushWithThePicture) {
  // Blue painted over red under each operation.
  struct TCase {
    int32_t operation;
    TColor expected;
  };
  // Each code is compared at 1,1, where blue is drawn over red. The codes 0 and 17 fall outside
  // the range and give plain blue, as 13 does.
  const TCase cases[] = {
      {13, MakeColor(0, 0, 255)}, {1, MakeColor(0, 0, 0)},      {16, MakeColor(255, 255, 255)},
      {11, MakeColor(255, 0, 0)}, {6, MakeColor(0, 255, 255)},  {7, MakeColor(255, 0, 255)},
      {9, MakeColor(0, 0, 0)},    {15, MakeColor(255, 0, 255)}, {4, MakeColor(255, 255, 0)},
      {0, MakeColor(0, 0, 255)},  {17, MakeColor(0, 0, 255)},  // out of range: copies
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.operation);
    TEMFWriter writer = FilledBox(4, 4, kRedRef, {}, {0, 0, 4, 4});
    // The blue brush in slot 2 is what the mix applies; the red box beneath was drawn before
    // SetRop2.
    writer.Record(kCreateBrush, {2, 0, kBlueRef, 0}).Record(kSelectObject, {2});
    writer.Record(kSetRop2, {c.operation}).Record(kRectangle, {1, 1, 3, 3});
    const TLinearBitmap picture = RenderOnWhite(writer);
    EXPECT_EQ(PixelOf(picture, 1, 1), c.expected);
    // 0,0 lies outside the blue box and keeps its red.
    EXPECT_EQ(PixelOf(picture, 0, 0), kRed);
  }
}

TEST(EMFGeometryTest, DrawingTwiceWithExclusiveOrGivesThePictureBack) {
  // Green fills the left half, so the passes below cross both green and white.
  TEMFWriter writer = FilledBox(12, 12, kGreenRef, {}, {0, 0, 6, 12});
  writer.Record(kCreateBrush, {2, 0, kRedRef, 0}).Record(kSelectObject, {2});
  // A blue pen three wide and a red brush under code 7. Both passes draw the same rectangle and
  // closed polyline, and the result must equal the picture without them.
  writer.Record(kCreatePen, {3, 0, 3, 0, kBlueRef}).Record(kSelectObject, {3}).Record(kSetRop2, {7});
  for (int i = 0; i < 2; ++i) {
    writer.Record(kRectangle, {2, 2, 10, 9});
    writer.Points(kPolyline16, {{1, 1}, {10, 3}, {4, 10}, {1, 1}});
  }
  const TLinearBitmap twice = RenderOnWhite(writer);
  EXPECT_EQ(SketchOf(twice), SketchOf(RenderOnWhite(FilledBox(12, 12, kGreenRef, {}, {0, 0, 6, 12}))));
}

TEST(EMFGeometryTest, WidePenMeetsEachPixelOnceUnderExclusiveOr) {
  // Where the pieces of a wide line overlap (joints, caps), a pixel must not be turned back.
  const auto line = [](int32_t operation) {
    // The polyline bends twice, so the pieces of the wide pen overlap at the joints and caps.
    TEMFWriter writer(14, 14);
    writer.Record(kCreatePen, {1, 0, 5, 0, kBlueRef}).Record(kSelectObject, {1}).Record(kSetRop2, {operation});
    writer.Points(kPolyline16, {{2, 2}, {11, 4}, {5, 11}, {3, 6}});
    return SketchOf(RenderOnWhite(writer));
  };
  std::vector<std::string> exclusive = line(7);
  for (std::string& row : exclusive)
    for (char& c : row) c = c == 'y' ? 'b' : c;  // white exclusive-or blue is yellow
  // Code 13 copies blue, so after yellow is mapped to blue the sketches agree only if exclusive or
  // met each pixel exactly once.
  EXPECT_EQ(exclusive, line(13));
}

TEST(EMFGeometryTest, SetPixelPaintsOneDevicePixelInsideTheClip) {
  TEMFWriter writer(6, 4);
  // Code 1 is set first, yet the pixels keep their own colours, so SetPixelV does not use the pen
  // mix. The viewport origin 1,1 moves each logical point one pixel right and down.
  writer.Record(kSetRop2, {1}).Record(kSetViewportOrg, {1, 1});
  // 2,1 lands on 3,2 in red, and -1,-1 on the corner 0,0 in blue.
  writer.Record(kSetPixelV, {2, 1, kRedRef}).Record(kSetPixelV, {-1, -1, kBlueRef});
  // The clip 0 ... 3 is logical and covers device 1 ... 4 after the origin moves, so 4,0, landing
  // on 5,1, is left out.
  writer.Record(kIntersectClipRect, {0, 0, 3, 3}).Record(kSetPixelV, {4, 0, kRedRef});
  EXPECT_EQ(SketchOf(RenderOnWhite(writer)), (std::vector<std::string>{"b.....", "......", "...r..", "......"}));
}

// A 24-bit bottom-up bitmap: its information header, then its rows padded to four bytes.
// Colors are given row by row from the top.
std::vector<int32_t> Bitmap24(int32_t width, int32_t height, const std::vector<TColor>& colors) {
  // Rows are padded to four bytes: width 2 gives 6 bytes, rounded up to 8.
  const int32_t stride = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> bits(static_cast<size_t>(stride * height), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const TColor color = colors[static_cast<size_t>(y * width + x)];
      // The top row y = 0 is stored last because the rows run bottom-up; each pixel's bytes go
      // blue, green, red.
      uint8_t* p = bits.data() + (height - 1 - y) * stride + x * 3;
      p[0] = BlueOf(color), p[1] = GreenOf(color), p[2] = RedOf(color);
    }
  }
  // The 40-byte header: width, height, planes 1 and 24 bits per pixel packed as two 16-bit halves
  // of one field, compression 0, then the byte size of the bits; the rest are zero.
  std::vector<int32_t> fields{40, width, height, 1 | (24 << 16), 0, static_cast<int32_t>(bits.size()), 0, 0, 0, 0};
  // stride * height is a multiple of four, so the bytes pack exactly into little-endian 32-bit
  // fields.
  for (size_t i = 0; i < bits.size(); i += 4) fields.push_back(static_cast<int32_t>(ReadLE32(bits.data() + i)));
  return fields;
}

// Red, green over blue, black.
const std::vector<int32_t> kQuarters =
    Bitmap24(2, 2, {MakeColor(255, 0, 0), MakeColor(0, 255, 0), MakeColor(0, 0, 255), MakeColor(0, 0, 0)});
// For the 2 x 2 bitmap: a 40-byte header and two rows of 8 bytes, 16 bytes of bits.
constexpr int32_t kQuartersInfoBytes = 40;
constexpr int32_t kQuartersBitsBytes = 16;

TEST(EMFGeometryTest, BitmapsArePlacedThroughTheMapping) {
  // At two pixels per unit from 2,2, each source pixel becomes a 2 x 2 block within columns and
  // rows 2 to 5.
  const std::vector<std::string> quarters{"..........", "..........", "..rrgg....", "..rrgg....",
                                          "..bb##....", "..bb##....", "..........", ".........."};
  // Logical units of two pixels from (2, 2).
  const TRecords mapping{
      {kSetMapMode, {kAnisotropic}}, {kSetWindowExt, {1, 1}}, {kSetViewportExt, {2, 2}}, {kSetViewportOrg, {2, 2}}};
  struct TCase {
    const char* name;
    uint32_t type;
    std::vector<int32_t> fields;
  };
  // In every record the bits begin 40 bytes after the header's offset (80 and 120, 108 and 148,
  // 100 and 140, 76 and 116), since kQuarters holds the header directly before its bits.
  const TCase cases[] = {
      {"stretched bitmap", kStretchDIBits,
       Joined({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, kQuartersInfoBytes, 120, kQuartersBitsBytes, 0, kSrcCopy, 2, 2},
              kQuarters)},
      {"stretched block transfer", kStretchBlt,
       Joined(Joined({0, 0, 0, 0, 0, 0, 2, 2, kSrcCopy, 0, 0}, Transform(1, 0, 0, 1, 0, 0)),
              Joined({0, 0, 108, kQuartersInfoBytes, 148, kQuartersBitsBytes, 2, 2}, kQuarters))},
      {"block transfer of one pixel per unit shows the source's corner", kBitBlt,
       Joined(Joined({0, 0, 0, 0, 0, 0, 1, 1, kSrcCopy, 1, 1}, Transform(1, 0, 0, 1, 0, 0)),
              Joined({0, 0, 100, kQuartersInfoBytes, 140, kQuartersBitsBytes}, kQuarters))},
      {"bits to the device, one device pixel each", kSetDIBitsToDevice,
       Joined({0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 76, kQuartersInfoBytes, 116, kQuartersBitsBytes, 0, 0, 2}, kQuarters)},
  };
  // The block transfer copies one source pixel per unit from the source point 1,1, the black one,
  // spread over 2 x 2 pixels. The bits to the device land one pixel per source pixel at device
  // 4,4, which is logical 1,1 through the mapping.
  const std::vector<std::string> expected[] = {
      quarters,
      quarters,
      {"..........", "..........", "..##......", "..##......", "..........", "..........", "..........", ".........."},
      {"..........", "..........", "..........", "..........", "....rg....", "....b#....", "..........", ".........."},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    TEMFWriter writer(10, 8);
    for (const auto& [type, fields] : mapping) writer.Fields(type, fields);
    writer.Fields(cases[i].type, cases[i].fields);
    EXPECT_EQ(SketchOf(RenderOnWhite(writer)), expected[i]);
  }
}

TEST(EMFGeometryTest, BitmapsKeepInsideTheClip) {
  TEMFWriter writer(6, 4);
  // The excluded clip 1 ... 3 by 0 ... 2 and pen mix code 7 are both set before the bitmap.
  writer.Record(kExcludeClipRect, {1, 0, 3, 2}).Record(kSetRop2, {7});
  // Stretched to 4 x 4, each source pixel covers a 2 x 2 block; the excluded columns 1 and 2 of
  // rows 0 and 1 stay white.
  writer.Fields(kStretchDIBits, Joined({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, kQuartersInfoBytes, 120, kQuartersBitsBytes,
                                        0, kSrcCopy, 4, 4},
                                       kQuarters));
  // The bitmap's own pixels are copied: the pen's raster operation does not touch them.
  EXPECT_EQ(SketchOf(RenderOnWhite(writer)), (std::vector<std::string>{"r..g..", "r..g..", "bb##..", "bb##.."}));
}

TEST(EMFGeometryTest, BitmapTurnsWithTheWorldTransform) {
  // A quarter turn and a doubling: x' = 6 - 2y, y' = 2x. The bitmap's rows now run down the
  // picture and its first row lands on the right.
  TEMFWriter writer(8, 4);
  writer.Fields(kSetWorldTransform, Transform(0, 2, -2, 0, 6, 0));
  writer.Fields(kStretchDIBits, Joined({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, kQuartersInfoBytes, 120, kQuartersBitsBytes,
                                        0, kSrcCopy, 2, 2},
                                       kQuarters));
  // The source's first row, x 0 ... 1 red and x 1 ... 2 green at y 0 ... 1, maps to columns 4 and
  // 5, red in rows 0 and 1 and green in rows 2 and 3.
  EXPECT_EQ(SketchOf(RenderOnWhite(writer)),
            (std::vector<std::string>{"..bbrr..", "..bbrr..", "..##gg..", "..##gg.."}));
}

TEST(EMFGeometryTest, BlockTransferWithoutBitmapFillsWithTheBrushBlackOrWhite) {
  // Each operation is paired with the mark its two destination pixels should take.
  for (const auto& [operation, mark] : {std::pair{kPatCopy, 'r'}, std::pair{kBlackness, '#'}, std::pair{kSrcCopy, '.'},
                                        std::pair{kDstInvert, '#'}, std::pair{kPatInvert, 'c'}}) {
    SCOPED_TRACE(operation);
    // The empty box 0,0,0,0 draws nothing but leaves the red brush selected and pen mix 7 set; the
    // block transfer must not take the pen mix, as the plain red of the first case shows.
    TEMFWriter writer = FilledBox(4, 2, kRedRef, {{kSetRop2, {7}}}, {0, 0, 0, 0});
    // Destination 1,0 of 2 x 1 with zero bitmap offsets and sizes. The brush copy gives red, black
    // and the inverted white give black, a copy with no source leaves white, and red xor white
    // gives cyan.
    writer.Fields(kBitBlt, Joined(Joined({0, 0, 0, 0, 1, 0, 2, 1, operation, 0, 0}, Transform(1, 0, 0, 1, 0, 0)),
                                  {0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SketchOf(RenderOnWhite(writer)),
              (std::vector<std::string>{std::string(".") + mark + mark + ".", "...."}));
  }
}

// The fields of a bitmap record of Type that places the Width x 1 bitmap of Colors at the
// picture's corner under Operation.
std::vector<int32_t> BitmapRecordFields(uint32_t type, int32_t operation, const std::vector<TColor>& colors) {
  const auto width = static_cast<int32_t>(colors.size());
  // The same four-byte row padding as Bitmap24, for a single row.
  const int32_t bitsBytes = (width * 3 + 3) / 4 * 4;
  const std::vector<int32_t> bitmap = Bitmap24(width, 1, colors);
  // The stretched record gives source and destination sizes of width x 1 with info at 80 and bits
  // at 120; the block transfer puts them at 100 and 140.
  if (type == kStretchDIBits)
    return Joined({0, 0, 0, 0, 0, 0, 0, 0, width, 1, 80, 40, 120, bitsBytes, 0, operation, width, 1}, bitmap);
  return Joined(Joined({0, 0, 0, 0, 0, 0, width, 1, operation, 0, 0}, Transform(1, 0, 0, 1, 0, 0)),
                Joined({0, 0, 100, 40, 140, bitsBytes}, bitmap));
}

// A bitmap mixes with the picture under its record's raster operation, bit by bit from the
// brush (P), the bitmap (S) and the picture beneath (D): each named operation by its formula,
// through both kinds of record.
TEST(EMFGeometryTest, BitmapsMixWithThePictureByTheirRasterOperation) {
  using TMix = uint8_t (*)(uint8_t p, uint8_t s, uint8_t d);
  struct TCase {
    const char* name;
    int32_t operation;
    TMix mix;
  };
  const TCase cases[] = {
      {"copy", kSrcCopy, [](uint8_t, uint8_t s, uint8_t) -> uint8_t { return s; }},
      {"or", kSrcPaint, [](uint8_t, uint8_t s, uint8_t d) -> uint8_t { return s | d; }},
      {"and", kSrcAnd, [](uint8_t, uint8_t s, uint8_t d) -> uint8_t { return s & d; }},
      {"exclusive or", kSrcInvert, [](uint8_t, uint8_t s, uint8_t d) -> uint8_t { return s ^ d; }},
      {"erase", kSrcErase, [](uint8_t, uint8_t s, uint8_t d) -> uint8_t { return s & ~d; }},
      {"inverted copy", kNotSrcCopy, [](uint8_t, uint8_t s, uint8_t) -> uint8_t { return ~s; }},
      {"inverted erase", kNotSrcErase, [](uint8_t, uint8_t s, uint8_t d) -> uint8_t { return ~(s | d); }},
      {"merge copy", kMergeCopy, [](uint8_t p, uint8_t s, uint8_t) -> uint8_t { return p & s; }},
      {"merge paint", kMergePaint, [](uint8_t, uint8_t s, uint8_t d) -> uint8_t { return ~s | d; }},
      {"brush copy", kPatCopy, [](uint8_t p, uint8_t, uint8_t) -> uint8_t { return p; }},
      {"brush paint", kPatPaint, [](uint8_t p, uint8_t s, uint8_t d) -> uint8_t { return p | ~s | d; }},
      {"brush exclusive or", kPatInvert, [](uint8_t p, uint8_t, uint8_t d) -> uint8_t { return p ^ d; }},
      {"inverted picture", kDstInvert, [](uint8_t, uint8_t, uint8_t d) -> uint8_t { return ~d; }},
      {"black", kBlackness, [](uint8_t, uint8_t, uint8_t) -> uint8_t { return 0; }},
      {"white", kWhiteness, [](uint8_t, uint8_t, uint8_t) -> uint8_t { return 255; }},
      // Two of the sixteen operations of bitmap and picture alone that have no name.
      {"equal bits", 0x00990066, [](uint8_t, uint8_t s, uint8_t d) -> uint8_t { return ~(s ^ d); }},
      {"bitmap or inverted picture", 0x00DD0228, [](uint8_t, uint8_t s, uint8_t d) -> uint8_t { return s | ~d; }},
  };
  // Each channel holds a different byte pattern, so the formulas are tested on mixed bits and not
  // only on 0 and 255.
  const std::vector<TColor> beneath{MakeColor(0x0F, 0x33, 0x55), MakeColor(0xF0, 0xCC, 0xAA),
                                    MakeColor(0x00, 0xFF, 0x5A), MakeColor(0x96, 0x69, 0x00)};
  const std::vector<TColor> bitmap{MakeColor(0x3C, 0xA5, 0x0F), MakeColor(0x5A, 0x00, 0xFF),
                                   MakeColor(0xC3, 0x81, 0x7E), MakeColor(0xFF, 0x18, 0x24)};
  const TColor brush = MakeColor(0x55, 0xAA, 0x33);
  for (const TCase& c : cases) {
    for (const uint32_t type : {kStretchDIBits, kBitBlt}) {
      SCOPED_TRACE(std::string(c.name) + (type == kBitBlt ? ", block transfer" : ", stretched"));
      TEMFWriter writer(4, 1);
      // The picture beneath is laid down first by a plain copy, so D is exactly beneath at each
      // pixel.
      writer.Fields(kStretchDIBits, BitmapRecordFields(kStretchDIBits, kSrcCopy, beneath));
      // 0x33AA55 holds red in its low byte, making it the same colour as brush: 0x55, 0xAA, 0x33.
      writer.Record(kCreateBrush, {1, 0, 0x33AA55, 0}).Record(kSelectObject, {1});
      writer.Fields(type, BitmapRecordFields(type, c.operation, bitmap));
      const TLinearBitmap picture = RenderOnWhite(writer);
      for (int32_t x = 0; x < 4; ++x) {
        const TColor s = bitmap[static_cast<size_t>(x)], d = beneath[static_cast<size_t>(x)];
        // Worked for "or" at x = 0, red: s 0x3C | d 0x0F = 0x3F.
        const TColor expected =
            MakeColor(c.mix(RedOf(brush), RedOf(s), RedOf(d)), c.mix(GreenOf(brush), GreenOf(s), GreenOf(d)),
                      c.mix(BlueOf(brush), BlueOf(s), BlueOf(d)));
        EXPECT_EQ(PixelOf(picture, x, 0), expected) << x;
      }
    }
  }
}

// A bitmap that cannot be decoded is left out, but the work of decoding it as far as it went is
// spent all the same: a file of many run-length bitmaps of 1000 x 1000 pixels whose codes end
// early (100 line ends each) does not make the reader decode them all.
TEST(EMFGeometryTest, ManyBitmapsThatFailLateRunOutOfTheBudget) {
  // A 1000 x 1000 header of 8 bits per pixel with compression field 1, 200 bytes of bits and a
  // table of one colour: 11 fields, 44 bytes of info.
  std::vector<int32_t> runLength{40, 1000, 1000, 1 | (8 << 16), 1, 200, 0, 0, 1, 0, 0x00FFFFFF};
  runLength.resize(runLength.size() + 50, 0);  // line ends: codes 0, 0
  // The 50 zero fields are 200 bytes, 100 line-end codes of two bytes each, 900 rows short of the
  // 1000 the header asks for.
  const auto bitsBytes = static_cast<int32_t>((runLength.size() - 11) * 4);
  const std::vector<int32_t> fields =
      Joined({0, 0, 0, 0, 0, 0, 0, 0, 1000, 1000, 80, 44, 124, bitsBytes, 0, kSrcCopy, 10, 10}, runLength);
  TEMFWriter one(10, 10);
  one.Fields(kStretchDIBits, fields);
  AppendSquare(one);
  // AppendSquare's 16 black pixels show that the file is drawn on after the failed bitmap.
  EXPECT_EQ(PixelsOf(RenderOnWhite(one), kBlack), 16);
  TEMFWriter many(10, 10);
  for (int i = 0; i < 100; ++i) many.Fields(kStretchDIBits, fields);
  // A hundred copies of the same failing bitmap exhaust the budget, since the work before each
  // failure counts.
  EXPECT_EQ(MessageOf([&] { RenderOnWhite(many); }), kDrawingLimitMessage);
}

// mask_pair.emf: a blue picture, then a mask ANDed in and a red sprite ORed over it, the pair
// that draws a bitmap with transparent parts: the sprite shows, the rest stays blue.
TEST(EMFGeometryTest, MaskAndSpritePairDrawsTheSpriteAlone) {
  EXPECT_EQ(SketchOf(RenderFixture("mask_pair.emf")), std::vector<std::string>(4, "rrrrbbbb"));
}

// Written by another program's GDI-style writer (tests/data/metafile/gen_emf_fixtures.cpp):
// its bounds of 85 device pixels stretch over 100 picture pixels.
TEST(EMFGeometryTest, TransformPathAndPixelOfAnotherWriterDraw) {
  const std::vector<uint8_t> bytes = ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/metafile/world_and_path.emf");
  TLinearBitmap picture;
  RenderEMF(bytes.data(), bytes.size(), kProbeWhite, picture);
  // The same device-to-picture placement as AtDevicePixel in the drawing tests: 85 device pixels
  // over 100 picture pixels.
  const auto at = [&](int32_t x, int32_t y) {
    const auto place = [](int32_t d) { return static_cast<int32_t>((d + 0.5) * 100 / 85); };
    return PixelOf(picture, place(x), place(y));
  };
  EXPECT_EQ(at(55, 25), kRed);  // the bar 10 ... 40 x 20 ... 30, turned to 50 ... 60 x 10 ... 40
  EXPECT_EQ(at(55, 12), kRed);
  EXPECT_EQ(at(25, 25), kProbeWhite);
  EXPECT_EQ(at(35, 27), kProbeWhite);
  EXPECT_EQ(at(25, 65), MakeColor(0, 0, 255));
  EXPECT_EQ(at(45, 65), kProbeWhite);
  // Device pixel (70, 70) covers 82.35 ... 83.53 on each axis: the centres of 82 and 83.
  EXPECT_EQ(PixelOf(picture, 82, 82), MakeColor(0, 255, 0));
  EXPECT_EQ(PixelOf(picture, 83, 83), MakeColor(0, 255, 0));
  EXPECT_EQ(PixelsOf(picture, MakeColor(0, 255, 0)), 4);
}

// A change of clip costs what its region holds, not the picture it covers: an 800 x 600
// picture whose clip is set to the whole picture 39 times (many_clip_regions.emf) is drawn.
TEST(EMFGeometryTest, ManyClipChangesOfALargePictureAreDrawn) {
  const TLinearBitmap picture = RenderFixture("many_clip_regions.emf");
  // A count of 10000 with left and top at 100 means a full 100 x 100 red square survives all the
  // clip changes.
  const TColorBox red = pixtrel::testing::BoxOf(picture, kRed);
  EXPECT_EQ(red.count, 100 * 100);
  EXPECT_EQ(red.left, 100);
  EXPECT_EQ(red.top, 100);
}

TEST(EMFGeometryTest, ClipRegionsAliveAtOnceStayUnderTheirCeiling) {
  // A region covering 50 x 1000; the keeper's ceiling is exactly three times its MemoryBytes.
  const TClipRegion whole = TClipRegion::Whole(50, 1000);
  TClipRegionKeeper keeper(whole.MemoryBytes() * 3);
  std::vector<std::shared_ptr<const TClipRegion>> saved;
  for (int i = 0; i < 3; ++i) saved.push_back(keeper.Keep(whole));
  // While saved holds three regions, a fourth Keep would pass the ceiling and throws the
  // drawing-limit message.
  EXPECT_EQ(MessageOf([&] { keeper.Keep(whole); }), kDrawingLimitMessage);
  // A region let go of gives its room back.
  saved.pop_back();
  // Dropping one saved pointer gives back one region's bytes, so Keep succeeds again.
  const std::shared_ptr<const TClipRegion> again = keeper.Keep(whole);
  ASSERT_EQ(again->Height(), 1000);
  // The whole region has a single span in each row, the last row 999 included.
  EXPECT_EQ(again->Row(999).size(), 1u);
}

// A geometry record that cannot be played is left out; the rest of the file is drawn.
TEST(EMFGeometryTest, MalformedGeometryRecordsAreSkipped) {
  const pixtrel::testing::TBadRecord cases[] = {
      {"world transform without its matrix", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kSetWorldTransform, {0, 0});
       })},
      {"region count beyond its data", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // The count field 0x10000000 claims far more rectangles than the one given.
         w.Fields(kExtSelectClipRgn, {48, kRgnCopy, 32, 1, 0x10000000, 0, 0, 0, 0, 0, 0, 0, 1, 1});
       })},
      {"region data beyond the record", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // The size field 0x7FFFFFF0 reaches far beyond the record.
         w.Fields(kExtSelectClipRgn, {0x7FFFFFF0, kRgnCopy, 32, 1, 1, 16, 0, 0, 0, 0});
       })},
      {"bitmap outside its block transfer", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // The bits offset 0x7FFFFFF0 lies outside the record.
         w.Fields(kBitBlt, Joined(Joined({0, 0, 0, 0, 0, 0, 2, 2, kSrcCopy, 0, 0}, Transform(1, 0, 0, 1, 0, 0)),
                                  {0, 0, 100, 40, 0x7FFFFFF0, 16}));
       })},
  };
  pixtrel::testing::ExpectSkipped(cases);
}

TEST(EMFGeometryTest, HostileGeometryIsRefused) {
  const pixtrel::testing::TRefusedFile cases[] = {
      {"a path of endless lines", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kBeginPath, {});
         // Each polyline adds 20000 points to the open path, 6 million after 300 records, though
         // nothing is drawn.
         std::vector<std::pair<int32_t, int32_t>> points(20000, {3, 3});
         for (int i = 0; i < 300; ++i) w.Points(kPolyline16, points);
       }),
       kDrawingLimitMessage},
      {"many regions of many rectangles", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // Each region holds 4000 rectangles far larger than any picture; 200 selections make
         // 800000 rectangles to combine.
         std::vector<std::vector<int32_t>> rectangles(4000, {-100000, -100000, 100000, 100000});
         for (int i = 0; i < 200; ++i) w.Fields(kExtSelectClipRgn, SelectRegion(kRgnCopy, rectangles));
       }),
       kDrawingLimitMessage},
  };
  pixtrel::testing::ExpectRefused(cases);
}

}  // namespace
