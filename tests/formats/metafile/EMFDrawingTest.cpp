/*
 * Drives the metafile renderer with small record streams built by TEMFWriter and checks the pixels
 * it paints onto a white picture. The cases cover filled and outlined rectangles, null pens and
 * brushes, ellipses, polygon fill modes, polylines and their last pixel, wide pens, window and
 * viewport mapping, saved states, hatched brushes and files of another writer. Most tests build a
 * writer of a given pixel size, append records in the order the player meets them, render it, and
 * compare a sketch of one character per pixel, single pixels or colour counts. In the sketches '.'
 * is white, 'r' red, '#' black and 'b' blue. Records play in sequence, so a selection, mode or
 * mapping only reaches the shapes recorded after it. The last two tests in the namespace hand bad
 * or costly writers to ExpectSkipped and ExpectRefused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/metafile/EMFPictureProbe.h"
#include "formats/metafile/EMFReader.h"
#include "formats/metafile/EMFRecordWriter.h"
#include "formats/metafile/EMFTestRecords.h"
#include "image/LinearBitmap.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

// Wraps RenderOnWhite so the tests below read their writers' pictures against the same white
// background.
TLinearBitmap Render(const TEMFWriter& writer) { return pixtrel::testing::RenderOnWhite(writer); }

// A writer with a solid brush of BrushRef created in slot 1 and selected.
TEMFWriter WithBrush(int32_t width, int32_t height, int32_t brushRef) {
  // The pen is left as the writer starts, which the hollow rectangle below shows to be a black
  // outline.
  TEMFWriter writer(width, height);
  // Record returns the writer, so calls chain and play in the order written: the brush must exist
  // in slot 1 before the select that names it.
  writer.Record(kCreateBrush, {1, 0, brushRef, 0}).Record(kSelectObject, {1});
  return writer;
}

TEST(EMFDrawingTest, RectangleFillsItsBoxAndThePenRunsAlongItsEdge) {
  struct TCase {
    const char* name;
    int32_t pen;
    std::vector<std::string> expected;
  };
  // The box 1,1 to 6,4 fills columns 1 to 5 and rows 1 to 3, so its right and bottom edges are
  // left out. With the black pen the outline takes those same outer pixels and the brush shows
  // only inside them.
  const TCase cases[] = {
      {"without a pen", kNullPen, {"........", ".rrrrr..", ".rrrrr..", ".rrrrr..", "........"}},
      {"with the black pen", kBlackPen, {"........", ".#####..", ".#rrr#..", ".#####..", "........"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh writer, so the pen one case selects cannot reach the next.
    TEMFWriter writer = WithBrush(8, 5, kRedRef);
    writer.Record(kSelectObject, {c.pen}).Record(kRectangle, {1, 1, 6, 4});
    EXPECT_EQ(SketchOf(Render(writer)), c.expected);
  }
}

TEST(EMFDrawingTest, NullPenAndNullBrushLeaveTheirPartsUndrawn) {
  TEMFWriter hollow(6, 4);
  // With the null brush only the default pen draws: the outline of 0,0 to 5,4 covers columns 0 to
  // 4 and rows 0 to 3, so column 5 stays white.
  hollow.Record(kSelectObject, {kNullBrush}).Record(kRectangle, {0, 0, 5, 4});
  EXPECT_EQ(SketchOf(Render(hollow)), (std::vector<std::string>{"#####.", "#...#.", "#...#.", "#####."}));

  TEMFWriter invisible(6, 4);
  // With both the null pen and the null brush selected, the rectangle, the ellipse and the 16-bit
  // polygon must each leave nothing.
  invisible.Record(kSelectObject, {kNullBrush}).Record(kSelectObject, {kNullPen}).Record(kRectangle, {0, 0, 5, 4});
  invisible.Record(kEllipse, {0, 0, 6, 4}).Points(kPolygon16, {{0, 0}, {5, 0}, {0, 3}});
  // All 24 pixels of the 6 x 4 picture are still white.
  EXPECT_EQ(PixelsOf(Render(invisible), kWhite), 24);

  // A created null pen, an extended pen with a null brush and a deleted-then-missing object.
  TEMFWriter created(6, 4);
  // Slot 2 gets a pen created from these fields and is selected with the null brush; the first
  // rectangle must leave no mark, as the final sketch shows.
  created.Record(kCreatePen, {2, 5, 1, 0, 0}).Record(kSelectObject, {2}).Record(kSelectObject, {kNullBrush});
  created.Record(kRectangle, {0, 0, 5, 4});
  // Slot 3 holds an extended pen whose record carries a null brush; the second rectangle drawn
  // with it must leave nothing either.
  created.Record(kExtCreatePen, {3, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}).Record(kSelectObject, {3});
  created.Record(kRectangle, {0, 0, 5, 4});
  // Selecting the deleted slot 2 finds no object, so the black pen chosen just before stays
  // selected and outlines the last box.
  created.Record(kDeleteObject, {2}).Record(kSelectObject, {kBlackPen}).Record(kSelectObject, {2});
  created.Record(kRectangle, {1, 1, 3, 3});
  // Only the box 1,1 to 3,3 shows, its outline covering columns and rows 1 and 2, which also
  // proves that the two earlier rectangles drew nothing.
  EXPECT_EQ(SketchOf(Render(created)), (std::vector<std::string>{"......", ".##...", ".##...", "......"}));
}

TEST(EMFDrawingTest, EllipseHasTheAreaOfItsBoxAndIsSymmetric) {
  TEMFWriter writer(100, 60);
  writer.Record(kSelectObject, {kNullPen}).Record(kSelectObject, {kBlackBrush}).Record(kEllipse, {0, 0, 100, 60});
  const TLinearBitmap picture = Render(writer);
  // The box 0,0 to 100,60 gives semi-axes of 50 and 30, an area of about 4712 pixels; the 1 per
  // cent tolerance allows about 47 pixels either way.
  const double area = 3.14159265358979 * 50 * 30;
  EXPECT_NEAR(static_cast<double>(PixelsOf(picture, kBlack)), area, area * 0.01);
  // Every pixel must match its mirror across the line between columns 49 and 50 and the line
  // between rows 29 and 30. ASSERT stops at the first mismatch instead of reporting thousands.
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      ASSERT_EQ(PixelOf(picture, x, y), PixelOf(picture, 99 - x, y)) << x << "," << y;
      ASSERT_EQ(PixelOf(picture, x, y), PixelOf(picture, x, 59 - y)) << x << "," << y;
    }
  }
  // The centre lies inside the curve and the box's corner 0,0 outside it.
  EXPECT_EQ(PixelOf(picture, 50, 30), kBlack);
  EXPECT_EQ(PixelOf(picture, 0, 0), kWhite);
  EXPECT_EQ(PixelOf(picture, 0, 30), kBlack);  // the box's edges touch the curve
  EXPECT_EQ(PixelOf(picture, 50, 0), kBlack);
}

TEST(EMFDrawingTest, StarIsHollowUnderAlternateAndSolidUnderWinding) {
  // A five-pointed star drawn in one stroke: its centre is wound around twice.
  const TEMFWriter::TPoints star = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  // The 32-bit and the 16-bit polygon records must give the same picture under each fill mode.
  for (const uint32_t type : {kPolygon, kPolygon16}) {
    // Under alternate the centre, crossed twice, counts as outside and stays white; under winding
    // its nonzero count fills it red. The tip near 50,10 and the point 10,80, outside every edge,
    // answer the same in both modes.
    for (const auto& [mode, centre] : {std::pair{kAlternate, kWhite}, std::pair{kWinding, kRed}}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << " mode " << mode);
      TEMFWriter writer = WithBrush(100, 100, kRedRef);
      writer.Record(kSelectObject, {kNullPen}).Record(kSetPolyFillMode, {mode}).Points(type, star);
      const TLinearBitmap picture = Render(writer);
      EXPECT_EQ(PixelOf(picture, 50, 50), centre);
      EXPECT_EQ(PixelOf(picture, 50, 10), kRed);  // a point of the star
      EXPECT_EQ(PixelOf(picture, 10, 80), kWhite);
    }
  }
}

TEST(EMFDrawingTest, PolyPolygonFillsItsContoursTogether) {
  // A square with a square hole: under alternate the hole stays empty.
  const TEMFWriter::TPoints squares = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
  for (const uint32_t type : {kPolyPolygon, kPolyPolygon16}) {
    TEMFWriter writer = WithBrush(10, 10, kRedRef);
    // PointLists takes the count of each contour (4 and 4) and their total of 8, which must agree
    // with the points given.
    writer.Record(kSelectObject, {kNullPen}).PointLists(type, {4, 4}, 8, squares);
    const TLinearBitmap picture = Render(writer);
    // The outer square fills all 100 pixels of the 10 x 10 picture, and the alternate rule leaves
    // the 4 x 4 inner square 3 ... 7 empty: 100 - 16 = 84 red.
    EXPECT_EQ(PixelsOf(picture, kRed), 100 - 16) << type;
    EXPECT_EQ(PixelOf(picture, 5, 5), kWhite);
  }
}

TEST(EMFDrawingTest, PolylinesAndLinesLeaveOutTheirLastPixel) {
  // From 2,2 to 10,2 row 2 takes columns 2 to 10; from 10,2 to 10,9 column 10 takes rows 3 to 8.
  // The end pixel 10,9 is never drawn, so row 9 stays empty in every form below.
  const std::vector<std::string> expected = {"............", "............", "..#########.", "..........#.",
                                             "..........#.", "..........#.", "..........#.", "..........#.",
                                             "..........#.", "............"};
  TEMFWriter polyline(12, 10);
  polyline.Points(kPolyline, {{2, 2}, {10, 2}, {10, 9}});
  EXPECT_EQ(SketchOf(Render(polyline)), expected);
  TEMFWriter polyline16(12, 10);
  polyline16.Points(kPolyline16, {{2, 2}, {10, 2}, {10, 9}});
  EXPECT_EQ(SketchOf(Render(polyline16)), expected);
  TEMFWriter lines(12, 10);
  // MoveTo sets the current position; each LineTo draws from it and leaves it at its own end.
  lines.Record(kMoveTo, {2, 2}).Record(kLineTo, {10, 2}).Record(kLineTo, {10, 9});
  EXPECT_EQ(SketchOf(Render(lines)), expected);
  TEMFWriter lineTo(12, 10);
  // PolylineTo16 draws from the current position and leaves it at its last point, so two one-point
  // records chain like the two LineTo records above.
  lineTo.Record(kMoveTo, {2, 2}).Points(kPolylineTo16, {{10, 2}}).Points(kPolylineTo16, {{10, 9}});
  EXPECT_EQ(SketchOf(Render(lineTo)), expected);
}

TEST(EMFDrawingTest, WidePenCoversItsWidthWithRoundEnds) {
  TEMFWriter writer(40, 20);
  // Slot 1 gets a blue pen five units wide, which the polyline from 10,10 to 30,10 then uses.
  writer.Record(kCreatePen, {1, 0, 5, 0, kBlueRef}).Record(kSelectObject, {1});
  writer.Points(kPolyline, {{10, 10}, {30, 10}});
  const TLinearBitmap picture = Render(writer);
  // At column 20 the width of 5 centred on row 10 covers rows 8 to 12 and nothing above or below.
  for (int32_t y = 0; y < 20; ++y) EXPECT_EQ(PixelOf(picture, 20, y), y >= 8 && y <= 12 ? kBlue : kWhite) << y;
  // The caps reach half the width beyond both ends, and round off the corners.
  EXPECT_EQ(PixelOf(picture, 8, 10), kBlue);
  EXPECT_EQ(PixelOf(picture, 32, 10), kBlue);
  EXPECT_EQ(PixelOf(picture, 7, 10), kWhite);
  EXPECT_EQ(PixelOf(picture, 33, 10), kWhite);
  // 8,8 sits at the corner a square cap would fill; the round cap leaves it white.
  EXPECT_EQ(PixelOf(picture, 8, 8), kWhite);
}

TEST(EMFDrawingTest, WindowAndViewportMapLogicalUnitsToPixels) {
  struct TCase {
    const char* name;
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> setup;
    std::vector<int32_t> box;
    int32_t left, top, right, bottom;  // filled pixels, inclusive
  };
  // Worked example, anisotropic with origins: x maps as (x - 5) * 40 / 10 + 4, so the box 5 ... 10
  // lands on 4 ... 24 and fills 4 to 23, and y maps as (y - 5) * 20 / 10 + 2, giving rows 2 to 11.
  // With y turned upwards, y' = 20 - 2y takes 0 ... 5 to 20 ... 10, rows 10 to 19. Isotropic keeps
  // the smaller of the scales 40 / 10 and 20 / 10, so 2 on both axes and 0 ... 9.
  const TCase cases[] = {
      {"text mode ignores extents", {{kSetWindowExt, {10, 10}}, {kSetViewportExt, {40, 20}}}, {0, 0, 5, 5}, 0, 0, 4, 4},
      {"text mode moves by origins", {{kSetWindowOrg, {-2, 0}}, {kSetViewportOrg, {0, 3}}}, {0, 0, 5, 5}, 2, 3, 6, 7},
      {"anisotropic stretches each axis",
       {{kSetMapMode, {kAnisotropic}}, {kSetWindowExt, {10, 10}}, {kSetViewportExt, {40, 20}}},
       {0, 0, 5, 5},
       0,
       0,
       19,
       9},
      {"anisotropic with origins",
       {{kSetMapMode, {kAnisotropic}},
        {kSetWindowExt, {10, 10}},
        {kSetViewportExt, {40, 20}},
        {kSetWindowOrg, {5, 5}},
        {kSetViewportOrg, {4, 2}}},
       {5, 5, 10, 10},
       4,
       2,
       23,
       11},
      {"anisotropic turns y upwards",
       {{kSetMapMode, {kAnisotropic}},
        {kSetWindowExt, {10, 10}},
        {kSetViewportExt, {40, -20}},
        {kSetViewportOrg, {0, 20}}},
       {0, 0, 5, 5},
       0,
       10,
       19,
       19},
      {"isotropic takes the smaller scale",
       {{kSetMapMode, {kIsotropic}}, {kSetWindowExt, {10, 10}}, {kSetViewportExt, {40, 20}}},
       {0, 0, 5, 5},
       0,
       0,
       9,
       9},
      {"a zero extent is refused",
       {{kSetMapMode, {kAnisotropic}}, {kSetWindowExt, {0, 10}}, {kSetViewportExt, {2, 2}}},
       {0, 0, 5, 5},
       0,
       0,
       9,
       9},
      {"a restored state undoes the mapping",
       {{kSaveDC, {}}, {kSetMapMode, {kAnisotropic}}, {kSetViewportExt, {3, 3}}, {kRestoreDC, {-1}}},
       {0, 0, 5, 5},
       0,
       0,
       4,
       4},
      // Without the reference device's size in the header, a screen of 96 pixels per inch.
      {"low metric counts tenths of a millimetre upwards", {{kSetMapMode, {2}}}, {0, 0, 100, -50}, 0, 0, 37, 18},
      {"a box far outside is clipped", {}, {-2000000000, 3, 2000000000, 2000000000}, 0, 3, 39, 19},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEMFWriter built = WithBrush(40, 20, kRedRef);
    built.Record(kSelectObject, {kNullPen});
    // Each setup record plays before the box, so the box is drawn under the mapping the case sets
    // up. Low metric: 100 tenths of a millimetre are 10 mm, 10 / 25.4 * 96 ≈ 37.8 pixels, filling
    // 0 to 37, and -50 upwards is 5 mm down, about 18.9, filling 0 to 18.
    for (const auto& [type, fields] : c.setup) built.Fields(type, fields);
    built.Fields(kRectangle, c.box);
    const TLinearBitmap picture = Render(built);
    // Counts every pixel whose colour disagrees with the case's inclusive box, so one EXPECT
    // covers the whole picture instead of failing once per pixel.
    int64_t wrong = 0;
    for (int32_t y = 0; y < 20; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        wrong += PixelOf(picture, x, y) != (inside ? kRed : kWhite);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(EMFDrawingTest, SavedStateKeepsTheBrush) {
  TEMFWriter writer = WithBrush(4, 4, kRedRef);
  writer.Record(kSelectObject, {kNullPen}).Record(kSaveDC, {}).Record(kSelectObject, {kNullBrush});
  // RestoreDC of -2 goes back two saves, to the state with the red brush selected. The later -1
  // must also leave the red brush in place, since all 16 pixels end red.
  writer.Record(kSaveDC, {}).Record(kRestoreDC, {-2}).Record(kRestoreDC, {-1}).Record(kRectangle, {0, 0, 4, 4});
  EXPECT_EQ(PixelsOf(Render(writer), kRed), 16);
}

// Files of tests/data/metafile, written by another program's GDI-style writer: a frame of
// 26.46 mm gives 100 pixels, over bounds of 85 device pixels, so device pixel d lands on
// picture pixel (d + 0.5) * 100 / 85.
TColor AtDevicePixel(const TLinearBitmap& picture, int32_t x, int32_t y) {
  // Device pixel 50 becomes 50.5 * 100 / 85 ≈ 59.4, truncated to picture pixel 59: the centre of
  // each device pixel picks the picture pixel under it.
  const auto place = [](int32_t d) { return static_cast<int32_t>((d + 0.5) * 100 / 85); };
  return PixelOf(picture, place(x), place(y));
}

TEST(EMFDrawingTest, FilesOfAnotherWriterDraw) {
  const TLinearBitmap alternate = RenderFixture("star_alternate.emf");
  const TLinearBitmap winding = RenderFixture("star_winding.emf");
  ASSERT_EQ(alternate.Width(), 100);
  ASSERT_EQ(alternate.Height(), 100);
  EXPECT_EQ(PixelOf(alternate, 0, 50), kBlack);  // the frame around the picture
  EXPECT_EQ(AtDevicePixel(alternate, 50, 50), kWhite);
  EXPECT_EQ(AtDevicePixel(winding, 50, 50), kRed);
  for (const TLinearBitmap* star : {&alternate, &winding}) {
    EXPECT_EQ(AtDevicePixel(*star, 50, 10), kRed);
    EXPECT_EQ(AtDevicePixel(*star, 10, 80), kWhite);
  }
  // Winding fills the centre that alternate leaves empty, so the winding picture holds more red.
  EXPECT_LT(PixelsOf(alternate, kRed), PixelsOf(winding, kRed));

  // Tenths of the picture per logical unit: an ellipse of 80 x 50 device pixels from (10, 10)
  // with a green pen ten pixels wide, and a thin black line at y = 80.
  const TLinearBitmap shapes = RenderFixture("shapes_anisotropic.emf");
  // The inside at 50,35 and 25,35 is blue, the top at 50,10 and the left side at 12,35 carry the
  // green pen, and 50,70 lies below the ellipse. The line at y = 80 is black at column 50 and
  // white at column 5.
  EXPECT_EQ(AtDevicePixel(shapes, 50, 35), kBlue);
  EXPECT_EQ(AtDevicePixel(shapes, 25, 35), kBlue);
  EXPECT_EQ(AtDevicePixel(shapes, 50, 10), MakeColor(0, 255, 0));
  EXPECT_EQ(AtDevicePixel(shapes, 12, 35), MakeColor(0, 255, 0));
  EXPECT_EQ(AtDevicePixel(shapes, 50, 70), kWhite);
  EXPECT_EQ(AtDevicePixel(shapes, 50, 80), kBlack);
  EXPECT_EQ(AtDevicePixel(shapes, 5, 80), kWhite);
}

// A vector record that cannot be played is left out; the rest of the file is drawn.
TEST(EMFDrawingTest, MalformedVectorRecordsAreSkipped) {
  const pixtrel::testing::TBadRecord cases[] = {
      {"polygon count beyond the record", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // The third argument gives the count the record claims, here 1000 points against the 2
         // supplied.
         w.Points(kPolygon, {{0, 0}, {5, 5}}, 1000);
       })},
      {"16-bit polyline count beyond the record", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Points(kPolyline16, {{0, 0}, {5, 5}}, 3);
       })},
      {"count that wraps when multiplied", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // With 8-byte points, 0x20000001 * 8 = 2^32 + 8, which wraps to 8 in 32 bits and would
         // seem to match the single point given.
         w.Points(kPolygon, {{0, 0}}, 0x20000001);
       })},
      {"rectangle without its box", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kRectangle, {1, 1});
       })},
      {"list counts beyond the record", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // The list count 0x40000000 comes in a record of only six fields.
         w.Record(kPolyPolygon16, {0, 0, 0, 0, 0x40000000, 3});
       })},
      {"lists that do not add up to the total", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.PointLists(kPolyPolygon, {2, 2}, 3, {{0, 0}, {1, 1}, {2, 2}});
       })},
      {"a list longer than the total", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // The second list's count of 0xFFFFFFF far exceeds the total of 4.
         w.PointLists(kPolyPolygon16, {4, 0xFFFFFFF}, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
       })},
      {"object index beyond the handle count", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // Slot 8 lies beyond the handle count; slot 0 in the next case is refused as well.
         w.Record(kCreateBrush, {8, 0, 0, 0});
       })},
      {"object index zero", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kCreatePen, {0, 0, 1, 0, 0});
       })},
  };
  pixtrel::testing::ExpectSkipped(cases);
}

// Drawing that would cost far more than the picture refuses the file, with a message that
// names that, not the bitmaps the file does not have.
TEST(EMFDrawingTest, DrawingFarCostlierThanThePictureIsRefused) {
  // Each case pairs a writer with the message ExpectRefused must see, kDrawingLimitMessage in
  // both.
  const pixtrel::testing::TRefusedFile cases[] = {
      {"drawing far more than the picture holds", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kSelectObject, {kBlackBrush});
         // 200000 filled 10 x 10 rectangles ask for 20 million pixel writes.
         for (int i = 0; i < 200000; ++i) w.Record(kRectangle, {0, 0, 10, 10});
       }),
       kDrawingLimitMessage},
      {"many huge ellipses outside the picture", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         // Both y values are negative, so each box lies wholly above the picture; 2000 of them
         // must still reach the limit, so work outside the picture is counted too.
         for (int i = 0; i < 2000; ++i) w.Record(kEllipse, {-2000000000, -2000000000, 2000000000, -1900000000});
       }),
       kDrawingLimitMessage},
  };
  pixtrel::testing::ExpectRefused(cases);
}

}  // namespace

TEST(EMFDrawingTest, HatchedBrushesDrawTheirLinesOnTheBackground) {
  struct TCase {
    const char* name;
    int32_t hatch;
    std::vector<std::string> expected;
  };
  // Lines eight device pixels apart from the device's origin; the gaps take the background
  // colour, white until the file sets one.
  const TCase cases[] = {
      {"horizontal",
       0,
       {"rrrrrrrrrr", "..........", "..........", "..........", "..........", "..........", "..........", "..........",
        "rrrrrrrrrr", ".........."}},
      {"vertical",
       1,
       {"r.......r.", "r.......r.", "r.......r.", "r.......r.", "r.......r.", "r.......r.", "r.......r.", "r.......r.",
        "r.......r.", "r.......r."}},
      {"down from the top left",
       2,
       {"r.......r.", ".r.......r", "..r.......", "...r......", "....r.....", ".....r....", "......r...", ".......r..",
        "r.......r.", ".r.......r"}},
      {"up from the bottom left",
       3,
       {".......r..", "......r...", ".....r....", "....r.....", "...r......", "..r.......", ".r.......r", "r.......r.",
        ".......r..", "......r..."}},
      {"cross",
       4,
       {"rrrrrrrrrr", "r.......r.", "r.......r.", "r.......r.", "r.......r.", "r.......r.", "r.......r.", "r.......r.",
        "rrrrrrrrrr", "r.......r."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEMFWriter writer(10, 10);
    // Slot 1 gets a red brush carrying the case's hatch in its last field. The rectangle covers
    // the whole 10 x 10 picture, so the sketch shows the pattern itself.
    writer.Record(kCreateBrush, {1, 2, kRedRef, c.hatch}).Record(kSelectObject, {1}).Record(kSelectObject, {kNullPen});
    writer.Record(kRectangle, {0, 0, 10, 10});
    EXPECT_EQ(SketchOf(Render(writer)), c.expected);
  }
  // The two diagonals never meet on a pixel: 14 + 12 line pixels.
  TEMFWriter crossed(10, 10);
  // Hatch 5 is not among the sketched cases; the count of 26 red pixels is all this test requires
  // of it.
  crossed.Record(kCreateBrush, {1, 2, kRedRef, 5}).Record(kSelectObject, {1}).Record(kSelectObject, {kNullPen});
  crossed.Record(kRectangle, {0, 0, 10, 10});
  EXPECT_EQ(PixelsOf(Render(crossed), kRed), 26);

  // An opaque background of its own colour, and a transparent one that keeps what was there.
  TEMFWriter opaque(10, 4);
  // The background is set to blue before the vertical hatch is drawn, so each row reads red at
  // columns 0 and 8 and blue elsewhere.
  opaque.Record(kSetBkColor, {kBlueRef}).Record(kCreateBrush, {1, 2, kRedRef, 1}).Record(kSelectObject, {1});
  opaque.Record(kSelectObject, {kNullPen}).Record(kRectangle, {0, 0, 10, 4});
  EXPECT_EQ(SketchOf(Render(opaque)), std::vector<std::string>(4, "rbbbbbbbrb"));
  TEMFWriter transparent(10, 4);
  transparent.Record(kSelectObject, {kBlackBrush}).Record(kSelectObject, {kNullPen}).Record(kRectangle, {0, 0, 10, 4});
  // The mode turns transparent before the hatched rectangle, so the black rectangle drawn first
  // shows through the gaps.
  transparent.Record(kSetBkMode, {kTransparent}).Record(kCreateBrush, {1, 2, kRedRef, 1}).Record(kSelectObject, {1});
  transparent.Record(kRectangle, {0, 0, 10, 4});
  EXPECT_EQ(SketchOf(Render(transparent)), std::vector<std::string>(4, "r#######r#"));
  // An unknown hatch fills solid, as before.
  TEMFWriter unknown(4, 2);
  // Hatch 9 matches none of the cases above, and all 8 pixels of the 4 x 2 picture end red.
  unknown.Record(kCreateBrush, {1, 2, kRedRef, 9}).Record(kSelectObject, {1}).Record(kSelectObject, {kNullPen});
  unknown.Record(kRectangle, {0, 0, 4, 2});
  EXPECT_EQ(PixelsOf(Render(unknown), kRed), 8);
}
