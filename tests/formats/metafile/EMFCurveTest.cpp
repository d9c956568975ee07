#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "formats/metafile/EMFCurves.h"
#include "formats/metafile/EMFPictureProbe.h"
#include "formats/metafile/EMFRecordWriter.h"
#include "formats/metafile/EMFTestRecords.h"
#include "formats/metafile/PenDashes.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/FixtureImages.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

enum : uint8_t { kCloseFigure = 1, kLineToPoint = 2, kBezierToPoint = 4, kMoveToPoint = 6 };

int32_t FloatField(float value) { return std::bit_cast<int32_t>(value); }

double Distance(const TLogicalPointF& a, const TLogicalPointF& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToSegment(const TLogicalPointF& p, const TLogicalPointF& a, const TLogicalPointF& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  const double u = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
  return Distance(p, {a.x + u * dx, a.y + u * dy});
}

double DistanceToFigure(const TLogicalPointF& p, const TLogicalFigure& figure) {
  double nearest = HUGE_VAL;
  for (size_t i = 1; i < figure.size(); ++i)
    nearest = std::min(nearest, DistanceToSegment(p, figure[i - 1], figure[i]));
  return nearest;
}

TLogicalPointF BezierAt(const TLogicalPointF (&p)[4], double t) {
  const double s = 1 - t;
  const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

TEST(EMFCurveGeometryTest, BezierStaysWithinTheToleranceInAsFewLinesAsAllowed) {
  struct TCase {
    const char* name;
    TLogicalPointF points[4];
    double tolerance;
  };
  const TCase cases[] = {
      {"an S", {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, 0.25},
      {"a loop", {{0, 0}, {300, 200}, {-200, 200}, {100, 0}}, 0.25},
      {"coarse", {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, 4},
      {"straight", {{0, 0}, {10, 10}, {20, 20}, {30, 30}}, 0.25},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto flattened = [&](size_t segments) {
      TLogicalFigure figure{c.points[0]};
      AppendBezier(figure, c.points[1], c.points[2], c.points[3], segments);
      return figure;
    };
    const auto worstDistance = [&](const TLogicalFigure& figure) {
      double worst = 0;
      for (int i = 0; i <= 2000; ++i) worst = std::max(worst, DistanceToFigure(BezierAt(c.points, i / 2000.0), figure));
      return worst;
    };
    const size_t segments = BezierSegments(c.points[0], c.points[1], c.points[2], c.points[3], {c.tolerance, 1024});
    const TLogicalFigure figure = flattened(segments);
    ASSERT_EQ(figure.size(), segments + 1);
    EXPECT_EQ(Distance(figure.back(), c.points[3]), 0);
    EXPECT_LE(worstDistance(figure), c.tolerance);
    // Half the lines would not do: the count is not wasteful.
    if (segments > 2) {
      EXPECT_GT(worstDistance(flattened(segments / 2)), c.tolerance / 8);
    }
  }
  EXPECT_EQ(BezierSegments({0, 0}, {10, 10}, {20, 20}, {30, 30}, {0.25, 1024}), 1u);
  // A control point two billion units away: the cap, not hundreds of thousands of lines.
  EXPECT_EQ(BezierSegments({0, 0}, {2e9, -2e9}, {0, 0}, {10, 0}, {0.25, 1024}), 1024u);
  EXPECT_EQ(BezierSegments({0, 0}, {2e9, -2e9}, {0, 0}, {10, 0}, {1e-300, 64}), 64u);
}

// The box (0, 0) - (200, 100): centre (100, 50), radii 100 and 50.
TEST(EMFCurveGeometryTest, EllipticArcRunsFromRayToRayTheAskedWay) {
  const TLogicalBox box{0, 0, 200, 100};
  const auto onEllipse = [](const TLogicalPointF& p) {
    return std::abs(std::pow((p.x - 100) / 100, 2) + std::pow((p.y - 50) / 50, 2) - 1) < 1e-9;
  };
  struct TCase {
    const char* name;
    TLogicalPointF start, end;
    TArcDirection direction;
    TLogicalPointF first, last, middle;  // Middle: a point the arc passes near
  };
  const double c45x = 100 + 100 * std::sqrt(0.5), c45y = 50 - 50 * std::sqrt(0.5);
  const TCase cases[] = {
      {"counter-clockwise from right to top passes the top right",
       {300, 50},
       {100, -70},
       TArcDirection::CounterClockwise,
       {200, 50},
       {100, 0},
       {c45x, c45y}},
      {"clockwise from right to top passes the bottom and the left",
       {300, 50},
       {100, -70},
       TArcDirection::Clockwise,
       {200, 50},
       {100, 0},
       {0, 50}},
      {"the ray through a box corner meets the ellipse on the diagonal",
       {200, 0},
       {0, 100},
       TArcDirection::CounterClockwise,
       {c45x, c45y},
       {200 - c45x, 100 - c45y},
       {100, 0}},
      {"equal rays give the whole ellipse",
       {150, 50},
       {400, 50},
       TArcDirection::Clockwise,
       {200, 50},
       {200, 50},
       {0, 50}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TLogicalFigure arc = EllipticArc(box, c.start, c.end, c.direction, {0.25, 1024});
    ASSERT_GE(arc.size(), 2u);
    EXPECT_LT(Distance(arc.front(), c.first), 1e-9);
    EXPECT_LT(Distance(arc.back(), c.last), 1e-9);
    EXPECT_LT(DistanceToFigure(c.middle, arc), 0.25);
    for (const TLogicalPointF& p : arc) ASSERT_TRUE(onEllipse(p)) << p.x << "," << p.y;
  }
  // The counter-clockwise quarter never dips below the centre nor left of it.
  for (const TLogicalPointF& p : EllipticArc(box, {300, 50}, {100, -70}, TArcDirection::CounterClockwise, {0.25, 64}))
    EXPECT_TRUE(p.x >= 100 - 1e-9 && p.y <= 50 + 1e-9) << p.x << "," << p.y;
  // A pie closes the arc through the centre.
  const TLogicalFigure pie = PieFigure(box, {300, 50}, {100, -70}, TArcDirection::CounterClockwise, {0.25, 64});
  EXPECT_LT(Distance(pie.front(), {100, 50}), 1e-12);
  EXPECT_LT(Distance(pie[1], {200, 50}), 1e-9);
}

TEST(EMFCurveGeometryTest, RoundRectCornersAreClampedQuartersOfTheCornerEllipse) {
  const TLogicalFigure square = RoundRectFigure({10, 20, 0, 0}, 0, 0, {});
  ASSERT_EQ(square.size(), 4u);
  const TLogicalPointF corners[] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
  for (size_t i = 0; i < 4; ++i) EXPECT_LT(Distance(square[i], corners[i]), 1e-12) << i;

  // Corner ellipses of 8 x 6 in a box of 40 x 30: the box's corners are cut, its edges kept.
  const TLogicalFigure rounded = RoundRectFigure({0, 0, 40, 30}, 8, 6, {0.05, 1024});
  EXPECT_GT(DistanceToFigure({0, 0}, rounded), 1);
  EXPECT_LT(DistanceToFigure({20, 0}, rounded), 1e-9);
  EXPECT_LT(DistanceToFigure({40, 15}, rounded), 1e-9);
  EXPECT_LT(DistanceToFigure({4 - 4 * std::sqrt(0.5), 3 - 3 * std::sqrt(0.5)}, rounded), 0.05);

  // Corners larger than the box make the ellipse of the box.
  for (const TLogicalPointF& p : RoundRectFigure({0, 0, 40, 30}, 100, -90, {0.05, 1024}))
    EXPECT_NEAR(std::pow((p.x - 20) / 20, 2) + std::pow((p.y - 15) / 15, 2), 1, 1e-9) << p.x << "," << p.y;
}

TEST(EMFCurveGeometryTest, AngleArcStartsAndEndsWhereItsAnglesSay) {
  struct TCase {
    double start, sweep;
    TLogicalPointF first, last;
  };
  // Centre (50, 50), radius 10; counter-clockwise with y down turns from +x to -y.
  const TCase cases[] = {
      {0, 90, {60, 50}, {50, 40}},    {0, -90, {60, 50}, {50, 60}}, {90, 180, {50, 40}, {50, 60}},
      {-90, 360, {50, 60}, {50, 60}}, {0, 450, {60, 50}, {50, 40}}, {720 + 180, 0, {40, 50}, {40, 50}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " through " << c.sweep);
    const TLogicalFigure arc = AngleArcFigure({50, 50}, 10, c.start, c.sweep, {0.25, 1024});
    ASSERT_GE(arc.size(), 2u);
    EXPECT_LT(Distance(arc.front(), c.first), 1e-9);
    EXPECT_LT(Distance(arc.back(), c.last), 1e-9);
    for (const TLogicalPointF& p : arc) ASSERT_NEAR(Distance(p, {50, 50}), 10, 1e-9);
  }
  // Going round more than once still passes every side of the circle.
  EXPECT_LT(DistanceToFigure({40, 50}, AngleArcFigure({50, 50}, 10, 0, 450, {0.25, 1024})), 0.25);
  EXPECT_TRUE(AngleArcFigure({50, 50}, 10, NAN, 90, {}).empty());
  EXPECT_TRUE(AngleArcFigure({50, 50}, 10, 0, INFINITY, {}).empty());
}

// The dashes of a line along x from x = 0, as (from, to) along it.
std::vector<std::pair<double, double>> DashRuns(const std::vector<TPointF>& points,
                                                const std::vector<double>& pattern) {
  std::vector<std::pair<double, double>> runs;
  ForEachDash(points, false, pattern, {-1e12, -1e12, 1e12, 1e12},
              [&](const std::vector<TPointF>& dash) { runs.emplace_back(dash.front().x, dash.back().x); });
  return runs;
}

TEST(EMFCurveGeometryTest, DashesFollowThePatternAlongTheLineAndRoundCorners) {
  const TPictureBox everywhere{-1e12, -1e12, 1e12, 1e12};
  using TRuns = std::vector<std::pair<double, double>>;
  EXPECT_EQ(DashRuns({{0, 0}, {20, 0}}, {3, 2}), (TRuns{{0, 3}, {5, 8}, {10, 13}, {15, 18}}));
  // An odd pattern swaps drawn and skipped on its second round.
  EXPECT_EQ(DashRuns({{0, 0}, {20, 0}}, {4}), (TRuns{{0, 4}, {8, 12}, {16, 20}}));
  // Lengths of nothing draw nothing and take no room.
  EXPECT_EQ(DashRuns({{0, 0}, {10, 0}}, {0, 1, 2, 0, 0, 1}), (TRuns{{1, 3}, {5, 7}, {9, 10}}));
  // A pattern of no length at all cannot move along: the line is drawn whole.
  EXPECT_EQ(DashRuns({{0, 0}, {10, 0}}, {0, 0}), (TRuns{{0, 10}}));
  // The pattern goes on across the corner, and the dash across it keeps the corner.
  std::vector<std::vector<TPointF>> dashes;
  ForEachDash({{0, 0}, {5, 0}, {5, 5}}, false, {3, 1}, everywhere,
              [&](const std::vector<TPointF>& dash) { dashes.push_back(dash); });
  ASSERT_EQ(dashes.size(), 3u);
  ASSERT_EQ(dashes[1].size(), 3u);
  EXPECT_EQ(dashes[1][0].x, 4);
  EXPECT_EQ(dashes[1][1].x, 5);
  EXPECT_EQ(dashes[1][1].y, 0);
  EXPECT_EQ(dashes[1][2].y, 2);
  // A closed square dashes its closing side too.
  dashes.clear();
  ForEachDash({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, {1, 1}, everywhere,
              [&](const std::vector<TPointF>& dash) { dashes.push_back(dash); });
  EXPECT_EQ(dashes.size(), 8u);
}

TEST(EMFCurveGeometryTest, DashesOutsideTheVisibleBoxCostNothingButKeepTheirPlace) {
  const TPictureBox visible{0, -1, 11, 1};
  // A line from two billion pixels away: only the dashes in view, in the same phase as the
  // whole line would have them (the pattern's period of 5 divides the distance).
  std::vector<std::vector<TPointF>> dashes;
  ForEachDash({{-2e9, 0}, {20, 0}}, false, {3, 2}, visible,
              [&](const std::vector<TPointF>& dash) { dashes.push_back(dash); });
  ASSERT_EQ(dashes.size(), 3u);
  EXPECT_NEAR(dashes[0].front().x, 0, 1e-6);
  EXPECT_NEAR(dashes[0].back().x, 3, 1e-6);
  EXPECT_NEAR(dashes[2].front().x, 10, 1e-6);
  EXPECT_NEAR(dashes[2].back().x, 11, 1e-6) << "cut at the box";
}

// ---------------------------------------------------------------------------------------------
// Played from records.

TEMFWriter WithRedBrush(int32_t width, int32_t height) {
  TEMFWriter writer(width, height);
  writer.Record(kCreateBrush, {1, 0, kRedRef, 0}).Record(kSelectObject, {1});
  return writer;
}

TEST(EMFCurveRecordTest, StraightBezierDrawsTheLinesPixels) {
  for (const uint32_t type : {kPolyBezier, kPolyBezier16}) {
    SCOPED_TRACE(type);
    TEMFWriter line(30, 30), curve(30, 30);
    line.Points(kPolyline, {{2, 3}, {20, 3}, {5, 27}});
    curve.Points(type, {{2, 3}, {8, 3}, {14, 3}, {20, 3}, {15, 11}, {10, 19}, {5, 27}});
    EXPECT_TRUE(SamePixels(RenderOnWhite(curve), RenderOnWhite(line)));
  }
  // From the current position, which moves to the curve's end.
  TEMFWriter lines(30, 30), curves(30, 30);
  lines.Record(kMoveTo, {4, 4}).Record(kLineTo, {25, 25}).Record(kLineTo, {25, 2});
  curves.Record(kMoveTo, {4, 4}).Points(kPolyBezierTo16, {{11, 11}, {18, 18}, {25, 25}});
  curves.Record(kLineTo, {25, 2});
  EXPECT_TRUE(SamePixels(RenderOnWhite(curves), RenderOnWhite(lines)));
}

// An arc on the circle of the box (0, 0) - (101, 101): the pen runs through pixel centres on the
// circle of radius 50 around (50.5, 50.5).
struct TArcPixels {
  int64_t drawn = 0, offCircle = 0, inTopRight = 0, elsewhere = 0;
};

TArcPixels LookAtArc(const TLinearBitmap& picture) {
  TArcPixels seen;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (PixelOf(picture, x, y) != kBlack) continue;
      ++seen.drawn;
      // Half a pixel of pen about a line within a tenth of a pixel of the circle.
      if (std::abs(std::hypot(x - 50.0, y - 50.0) - 50) > 0.6) ++seen.offCircle;
      (x >= 50 && y <= 51 ? seen.inTopRight : seen.elsewhere) += 1;
    }
  }
  return seen;
}

TEST(EMFCurveRecordTest, ArcsRunTheDirectionOfTheDeviceFromRayToRay) {
  struct TCase {
    const char* name;
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> setup;
    std::vector<int32_t> arc;
    bool topRight;
  };
  const std::vector<int32_t> rightToTop = {0, 0, 101, 101, 300, 50, 50, -300};
  // Y counted upwards from the bottom: the same circle, the same rays as the device shows them.
  const std::vector<std::pair<uint32_t, std::vector<int32_t>>> upwards = {{kSetMapMode, {kAnisotropic}},
                                                                          {kSetWindowExt, {101, 101}},
                                                                          {kSetViewportExt, {101, -101}},
                                                                          {kSetViewportOrg, {0, 101}}};
  const std::vector<int32_t> upwardsRightToTop = {0, 0, 101, 101, 300, 51, 50, 400};
  auto upwardsClockwise = upwards;
  upwardsClockwise.push_back({kSetArcDirection, {kClockwise}});
  const TCase cases[] = {
      {"counter-clockwise by default", {}, rightToTop, true},
      {"clockwise", {{kSetArcDirection, {kClockwise}}}, rightToTop, false},
      {"back to counter-clockwise",
       {{kSetArcDirection, {kClockwise}}, {kSetArcDirection, {kCounterClockwise}}},
       rightToTop,
       true},
      {"an unknown direction changes nothing",
       {{kSetArcDirection, {kClockwise}}, {kSetArcDirection, {7}}},
       rightToTop,
       false},
      {"a restored state restores the direction",
       {{kSaveDC, {}}, {kSetArcDirection, {kClockwise}}, {kRestoreDC, {-1}}},
       rightToTop,
       true},
      {"y upwards keeps the direction on the device", upwards, upwardsRightToTop, true},
      {"y upwards, clockwise", upwardsClockwise, upwardsRightToTop, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEMFWriter writer(101, 101);
    for (const auto& [type, fields] : c.setup) writer.Fields(type, fields);
    writer.Fields(kArc, c.arc);
    const TArcPixels seen = LookAtArc(RenderOnWhite(writer));
    EXPECT_EQ(seen.offCircle, 0);
    // A quarter of the circle is some 75 pixels, three quarters some 225.
    if (c.topRight) {
      EXPECT_EQ(seen.elsewhere, 0);
      EXPECT_GT(seen.inTopRight, 65);
    } else {
      EXPECT_LE(seen.inTopRight, 4);  // the ends of the arc only
      EXPECT_GT(seen.elsewhere, 200);
    }
  }
}

TEST(EMFCurveRecordTest, PiesAndChordsFillTheirShareOfTheEllipse) {
  // A circle of radius 100 filled through the box's corners.
  const double disc = std::numbers::pi * 100 * 100;
  const double triangle = 100 * 100 / 2.0;
  struct TCase {
    const char* name;
    uint32_t type;
    int32_t direction;
    std::vector<int32_t> rays;
    double area;
  };
  const TCase cases[] = {
      {"quarter pie", kPie, kCounterClockwise, {300, 100, 100, -300}, disc / 4},
      {"three-quarter pie", kPie, kClockwise, {300, 100, 100, -300}, disc * 3 / 4},
      // The centres of 100 pixels lie on the diagonal chord and count as inside: half a pixel
      // each beyond the true area.
      {"quarter chord", kChord, kCounterClockwise, {300, 100, 100, -300}, disc / 4 - triangle + 50},
      {"three-quarter chord", kChord, kClockwise, {300, 100, 100, -300}, disc * 3 / 4 + triangle},
      {"half chord", kChord, kCounterClockwise, {300, 100, -300, 100}, disc / 2},
      {"whole chord", kChord, kCounterClockwise, {300, 100, 300, 100}, disc},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEMFWriter writer = WithRedBrush(200, 200);
    writer.Record(kSelectObject, {kNullPen}).Record(kSetArcDirection, {c.direction});
    std::vector<int32_t> fields = {0, 0, 200, 200};
    fields.insert(fields.end(), c.rays.begin(), c.rays.end());
    writer.Fields(c.type, fields);
    const TLinearBitmap picture = RenderOnWhite(writer);
    EXPECT_NEAR(static_cast<double>(PixelsOf(picture, kRed)), c.area, c.area * 0.01);
    EXPECT_EQ(PixelOf(picture, 170, 30) == kRed, c.direction == kCounterClockwise) << "inside the top right";
  }
  // With a pen: the outline runs round the pie's edge, the fill inside it.
  TEMFWriter outlined = WithRedBrush(201, 201);
  outlined.Record(kPie, {0, 0, 201, 201, 300, 100, 100, -300});
  const TLinearBitmap pie = RenderOnWhite(outlined);
  EXPECT_EQ(PixelOf(pie, 150, 100), kBlack);  // the radius along the x axis
  EXPECT_EQ(PixelOf(pie, 100, 50), kBlack);   // the radius up the y axis
  EXPECT_EQ(PixelOf(pie, 200, 100), kBlack);  // the arc's start, inside the box's right edge
  EXPECT_EQ(PixelOf(pie, 150, 50), kRed);
  EXPECT_EQ(PixelOf(pie, 50, 150), kWhite);
}

TEST(EMFCurveRecordTest, RoundRectWithoutCornersIsTheRectangle) {
  using TSetup = std::vector<std::pair<uint32_t, std::vector<int32_t>>>;
  const TSetup pens[] = {{}, {{kSelectObject, {kNullPen}}}, {{kCreatePen, {2, 0, 3, 0, 0}}, {kSelectObject, {2}}}};
  const TSetup mappings[] = {
      {},
      {{kSetMapMode, {kAnisotropic}},
       {kSetWindowExt, {10, 10}},
       {kSetViewportExt, {20, -15}},
       {kSetViewportOrg, {0, 40}}},
  };
  for (const TSetup& pen : pens) {
    for (const TSetup& mapping : mappings) {
      TEMFWriter rectangle = WithRedBrush(40, 40), roundRect = WithRedBrush(40, 40);
      for (TEMFWriter* writer : {&rectangle, &roundRect})
        for (const auto& [type, fields] : pen) writer->Fields(type, fields);
      for (TEMFWriter* writer : {&rectangle, &roundRect})
        for (const auto& [type, fields] : mapping) writer->Fields(type, fields);
      rectangle.Record(kRectangle, {3, 2, 17, 21});
      roundRect.Record(kRoundRect, {17, 21, 3, 2, 0, 0});
      EXPECT_TRUE(SamePixels(RenderOnWhite(roundRect), RenderOnWhite(rectangle)))
          << pen.size() << " pen records, " << mapping.size() << " mapping records";
    }
  }
}

TEST(EMFCurveRecordTest, RoundRectCutsItsCorners) {
  TEMFWriter writer = WithRedBrush(40, 30);
  writer.Record(kSelectObject, {kNullPen}).Record(kRoundRect, {0, 0, 40, 30, 20, 16});
  const TLinearBitmap picture = RenderOnWhite(writer);
  const double area = 40 * 30 - (4 - std::numbers::pi) * 10 * 8;
  EXPECT_NEAR(static_cast<double>(PixelsOf(picture, kRed)), area, area * 0.015);
  for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {1, 1}, {38, 28}})
    EXPECT_EQ(PixelOf(picture, x, y), kWhite) << x << "," << y;
  for (const auto& [x, y] : {std::pair{20, 0}, {0, 15}, {39, 15}, {20, 29}, {5, 4}})
    EXPECT_EQ(PixelOf(picture, x, y), kRed) << x << "," << y;

  // Corners as large as the box: the ellipse.
  TEMFWriter oval = WithRedBrush(40, 30);
  oval.Record(kSelectObject, {kNullPen}).Record(kRoundRect, {0, 0, 40, 30, 400, 300});
  const double ellipse = std::numbers::pi * 20 * 15;
  EXPECT_NEAR(static_cast<double>(PixelsOf(RenderOnWhite(oval), kRed)), ellipse, ellipse * 0.015);
}

TEST(EMFCurveRecordTest, AngleArcAndArcToDrawFromAndMoveTheCurrentPosition) {
  // From (0, 50) to the arc's start (70, 50), a quarter up to (50, 30), then on up to (50, 0).
  TEMFWriter angleArc(100, 100);
  angleArc.Record(kMoveTo, {0, 50}).Record(kAngleArc, {50, 50, 20, FloatField(0), FloatField(90)});
  angleArc.Record(kLineTo, {50, 0});
  // The same with the arc of a box, its pen inside the box's right and bottom edges.
  TEMFWriter arcTo(100, 100);
  arcTo.Record(kMoveTo, {0, 50}).Record(kArcTo, {30, 30, 71, 71, 100, 50, 50, 0}).Record(kLineTo, {50, 0});
  for (const TEMFWriter* writer : {&angleArc, &arcTo}) {
    const TLinearBitmap picture = RenderOnWhite(*writer);
    for (int32_t x = 0; x < 70; x += 7) EXPECT_EQ(PixelOf(picture, x, 50), kBlack) << x;
    for (int32_t y = 1; y < 30; y += 7) EXPECT_EQ(PixelOf(picture, 50, y), kBlack) << y;
    EXPECT_EQ(PixelOf(picture, 64, 36), kBlack);  // on the arc, 45 degrees up
    EXPECT_EQ(PixelOf(picture, 36, 64), kWhite);  // the rest of the circle is not drawn
  }
  EXPECT_TRUE(SamePixels(RenderOnWhite(arcTo), RenderOnWhite(angleArc)));
}

TEST(EMFCurveRecordTest, PolyDrawMixesMovesLinesCurvesAndClosedFigures) {
  for (const uint32_t type : {kPolyDraw, kPolyDraw16}) {
    SCOPED_TRACE(type);
    TEMFWriter mixed(40, 40);
    mixed.Record(kMoveTo, {1, 1});
    mixed.PolyDraw(type, {{10, 1}, {5, 5}, {30, 5}, {30, 20}, {5, 30}, {15, 30}, {25, 30}, {35, 35}},
                   {kLineToPoint, kMoveToPoint, kLineToPoint, kLineToPoint | kCloseFigure, kMoveToPoint, kBezierToPoint,
                    kBezierToPoint, kBezierToPoint});
    mixed.Record(kLineTo, {35, 1});
    TEMFWriter separate(40, 40);
    separate.Points(kPolyline, {{1, 1}, {10, 1}});
    separate.Points(kPolyline, {{5, 5}, {30, 5}, {30, 20}, {5, 5}});
    separate.Points(kPolyBezier, {{5, 30}, {15, 30}, {25, 30}, {35, 35}});
    separate.Record(kMoveTo, {35, 35}).Record(kLineTo, {35, 1});
    EXPECT_TRUE(SamePixels(RenderOnWhite(mixed), RenderOnWhite(separate)));
  }
}

// In a path, a curve from the current position goes on with the figure in the making, as a
// line from it does: the figure is filled as one outline, not closed by the curve's chord.
TEST(EMFCurveRecordTest, CurvesFromThePositionGoOnWithTheFigureOfAPath) {
  // bezier_circle_path.emf: a circle of radius 40 as four curve records, filled.
  const TLinearBitmap circle = RenderFixture("bezier_circle_path.emf");
  const double circleArea = std::numbers::pi * 40 * 40;
  EXPECT_NEAR(static_cast<double>(PixelsOf(circle, kBlack)), circleArea, circleArea * 0.01);
  EXPECT_EQ(PixelOf(circle, 50, 50), kBlack);

  // A square from (10, 10) to (70, 70) whose bottom edge runs back as a curve with controls 10
  // below it, evenly spaced along x: the curve sags 30 t (1 - t) below the edge, which adds
  // 60 * 30 / 6 = 300 to the square's 3600.
  const TEMFWriter::TPoints controls{{50, 80}, {30, 80}, {10, 70}};
  const uint8_t curve = kBezierToPoint;
  struct TCase {
    const char* name;
    uint32_t type;
  };
  for (const TCase& c : {TCase{"curve", kPolyBezierTo}, TCase{"16-bit curve", kPolyBezierTo16},
                         TCase{"mixed path", kPolyDraw}, TCase{"16-bit mixed path", kPolyDraw16}}) {
    SCOPED_TRACE(c.name);
    TEMFWriter writer(80, 90);
    writer.Record(kSelectObject, {kBlackBrush}).Record(kSelectObject, {kNullPen}).Record(kBeginPath, {});
    writer.Record(kMoveTo, {10, 10}).Record(kLineTo, {70, 10}).Record(kLineTo, {70, 70});
    if (c.type == kPolyDraw || c.type == kPolyDraw16) {
      writer.PolyDraw(c.type, controls, {curve, curve, curve});
    } else {
      writer.Points(c.type, controls);
    }
    writer.Record(kCloseFigure, {}).Record(kEndPath, {}).Record(kFillPath, {0, 0, 0, 0});
    const TLinearBitmap picture = RenderOnWhite(writer);
    EXPECT_NEAR(static_cast<double>(PixelsOf(picture, kBlack)), 3900, 3900 * 0.01);
    EXPECT_EQ(PixelOf(picture, 15, 65), kBlack);  // below the square's diagonal
    EXPECT_EQ(PixelOf(picture, 40, 75), kBlack);  // in the sag
  }
}

// The runs of drawn and undrawn pixels along row Y, starting with a drawn one (maybe empty).
std::vector<int32_t> RunsAlong(const TLinearBitmap& picture, int32_t y) {
  std::vector<int32_t> runs{0};
  bool drawn = true;
  for (int32_t x = 0; x < picture.Width(); ++x) {
    if ((PixelOf(picture, x, y) != kWhite) != drawn) runs.push_back(0), drawn = !drawn;
    ++runs.back();
  }
  return runs;
}

std::vector<int32_t> Repeat(const std::vector<int32_t>& runs, int times, std::vector<int32_t> tail) {
  std::vector<int32_t> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), runs.begin(), runs.end());
  all.insert(all.end(), tail.begin(), tail.end());
  return all;
}

TEST(EMFCurveRecordTest, DashedPensDrawTheirStylesRuns) {
  struct TCase {
    const char* name;
    uint32_t penType;
    std::vector<int32_t> pen;
    std::vector<int32_t> runs;
  };
  const TCase cases[] = {
      {"solid", kCreatePen, {1, 0, 0, 0, 0}, {80}},
      {"dash", kCreatePen, {1, 1, 1, 0, 0}, Repeat({18, 6}, 3, {8})},
      {"dot", kCreatePen, {1, 2, 0, 0, 0}, Repeat({3, 3}, 13, {2})},
      {"dash dot", kCreatePen, {1, 3, 0, 0, 0}, Repeat({9, 6, 3, 6}, 3, {8})},
      {"dash dot dot", kCreatePen, {1, 4, 0, 0, 0}, Repeat({9, 3, 3, 3, 3, 3}, 3, {8})},
      {"a dashed pen wider than a pixel draws solid", kCreatePen, {1, 1, 3, 0, 0}, {80}},
      {"every other pixel", kExtCreatePen, {1, 0, 0, 0, 0, 8, 1, 0, 0, 0, 0}, Repeat({1, 1}, 40, {})},
      {"own lengths", kExtCreatePen, {1, 0, 0, 0, 0, 7, 1, 0, 0, 0, 4, 5, 2, 1, 2}, Repeat({5, 2, 1, 2}, 8, {})},
      {"own odd lengths", kExtCreatePen, {1, 0, 0, 0, 0, 7, 1, 0, 0, 0, 1, 4}, Repeat({4, 4}, 10, {})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEMFWriter writer(80, 5);
    writer.Fields(c.penType, c.pen).Record(kSelectObject, {1}).Points(kPolyline, {{0, 2}, {80, 2}});
    const TLinearBitmap picture = RenderOnWhite(writer);
    EXPECT_EQ(RunsAlong(picture, 2), c.runs);
    EXPECT_EQ(RunsAlong(picture, 0), std::vector<int32_t>({0, 80}));
  }
}

TEST(EMFCurveRecordTest, WideDashesScaleWithThePenAndKeepTheirGaps) {
  // Dashes of three widths and gaps of one, for a pen 4 pixels wide with round ends: the
  // pattern repeats every 16 pixels and its gaps stay open.
  TEMFWriter writer(100, 11);
  writer.Record(kExtCreatePen, {1, 0, 0, 0, 0, kGeometric | 1, 4, 0, 0, 0, 0}).Record(kSelectObject, {1});
  writer.Points(kPolyline, {{2, 5}, {98, 5}});
  const std::vector<int32_t> runs = RunsAlong(RenderOnWhite(writer), 5);
  ASSERT_GE(runs.size(), 10u);
  for (size_t i = 3; i + 3 < runs.size(); i += 2) {
    EXPECT_EQ(runs[i] + runs[i + 1], 16) << i;  // a gap and the next dash
    EXPECT_GE(runs[i], 3) << i;
  }
  // Own lengths of a wide pen count logical units: twice as long at twice the scale.
  TEMFWriter scaled(100, 11);
  scaled.Record(kSetMapMode, {kAnisotropic}).Record(kSetWindowExt, {1, 1}).Record(kSetViewportExt, {2, 2});
  scaled.Record(kExtCreatePen, {1, 0, 0, 0, 0, kGeometric | 7, 1, 0, 0, 0, 2, 6, 4}).Record(kSelectObject, {1});
  scaled.Points(kPolyline, {{0, 2}, {50, 2}});
  const std::vector<int32_t> scaledRuns = RunsAlong(RenderOnWhite(scaled), 4);
  ASSERT_GE(scaledRuns.size(), 6u);
  for (size_t i = 0; i + 2 < scaledRuns.size(); i += 2) EXPECT_EQ(scaledRuns[i + 1] + scaledRuns[i + 2], 20) << i;
}

// A curve record that cannot be played is left out; the rest of the file is drawn.
TEST(EMFCurveRecordTest, MalformedCurveRecordsAreSkipped) {
  const pixtrel::testing::TBadRecord cases[] = {
      {"a Bezier of 3n + 2 points", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Points(kPolyBezier, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
       })},
      {"a Bezier of no points", pixtrel::testing::WriterOf([](TEMFWriter& w) { w.Points(kPolyBezier16, {}); })},
      {"a Bezier from the position of 3n + 1 points", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Points(kPolyBezierTo16, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
       })},
      {"Bezier count beyond the record", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Points(kPolyBezierTo, {{0, 0}, {1, 1}, {2, 2}}, 3000);
       })},
      {"arc without its end point", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kArc, {0, 0, 5, 5, 9, 9, 1});
       })},
      {"pie without its box", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kPie, {0, 0, 5});
       })},
      {"round rect without its corner", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kRoundRect, {0, 0, 5, 5, 2});
       })},
      {"angle arc without its sweep", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kAngleArc, {0, 0, 5, 0});
       })},
      {"arc direction without its value",
       pixtrel::testing::WriterOf([](TEMFWriter& w) { w.Record(kSetArcDirection, {}); })},
      {"own pen lengths beyond the record", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kExtCreatePen, {1, 0, 0, 0, 0, 7, 1, 0, 0, 0, 3, 5, 2});
       })},
      {"more own pen lengths than a pen has", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         std::vector<int32_t> fields = {1, 0, 0, 0, 0, 7, 1, 0, 0, 0, 17};
         fields.resize(fields.size() + 17, 1);
         w.Fields(kExtCreatePen, fields);
       })},
      {"point kinds beyond the record", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.Record(kPolyDraw16, {0, 0, 0, 0, 3, 0x00010001, 0x00020002, 0x00030003});
       })},
      {"an unknown point kind", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.PolyDraw(kPolyDraw, {{0, 0}, {1, 1}}, {kLineToPoint, 8});
       })},
      {"a curve of two points in a mixed path", pixtrel::testing::WriterOf([](TEMFWriter& w) {
         w.PolyDraw(kPolyDraw16, {{0, 0}, {1, 1}, {2, 2}}, {kBezierToPoint, kBezierToPoint, kLineToPoint});
       })},
  };
  pixtrel::testing::ExpectSkipped(cases);
}

TEST(EMFCurveRecordTest, ManyCurvesReachingFarOutsideAreRefused) {
  TEMFWriter writer(10, 10);
  for (int i = 0; i < 10000; ++i) writer.Points(kPolyBezier16, {{0, 0}, {32767, -32768}, {-32768, 32767}, {9, 9}});
  EXPECT_EQ(MessageOf([&] { RenderOnWhite(writer); }), kDrawingLimitMessage);
}

TEST(EMFCurveRecordTest, FarControlPointsDrawABoundedCurve) {
  TEMFWriter writer(50, 50);
  writer.Points(kPolyBezier, {{0, 25}, {2000000000, -2000000000}, {-2000000000, 2000000000}, {49, 25}});
  writer.Record(kArc, {-2000000000, -2000000000, 2000000000, 2000000000, 1, 0, 0, 1});
  const TLinearBitmap picture = RenderOnWhite(writer);
  EXPECT_EQ(PixelOf(picture, 0, 25), kBlack);  // the curve starts where its first point is
}

// curves_and_dashes.emf of tests/data/metafile, written by another program's GDI-style writer:
// its 85 device pixels (its logical units here) fill the picture's 100, and the pen runs
// through the middle of each device pixel.
bool DrawnNear(const TLinearBitmap& picture, int32_t deviceX, int32_t deviceY, TColor color) {
  const auto place = [](int32_t d) { return static_cast<int32_t>((d + 0.5) * 100 / 85); };
  for (int32_t y = place(deviceY) - 1; y <= place(deviceY) + 1; ++y)
    for (int32_t x = place(deviceX) - 1; x <= place(deviceX) + 1; ++x)
      if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() && PixelOf(picture, x, y) == color)
        return true;
  return false;
}

TEST(EMFCurveRecordTest, FileOfAnotherWriterDrawsItsCurvesAndDashes) {
  const TLinearBitmap picture = RenderOnWhite(
      pixtrel::testing::ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/metafile/curves_and_dashes.emf"));
  ASSERT_EQ(picture.Width(), 100);
  struct TProbe {
    const char* what;
    int32_t x, y;
    TColor color;
    bool drawn;
  };
  constexpr TColor kGreen = MakeColor(0, 255, 0), kMagenta = MakeColor(255, 0, 255);
  const TProbe probes[] = {
      // The black quarter from the right of its circle (centre 23.5, radius 15.5) up to the top.
      {"arc start", 39, 24, kBlack, true},
      {"arc middle", 34, 13, kBlack, true},
      {"arc end", 24, 8, kBlack, true},
      {"the circle's other side", 13, 34, kBlack, false},
      {"the circle's left", 8, 24, kBlack, false},
      // The red line to the arc's start, the arc up round (63.5, 23.5) and the line on to the top.
      {"line into the arc", 60, 24, kRed, true},
      {"arc to, middle", 74, 13, kRed, true},
      {"line on from the arc's end", 64, 4, kRed, true},
      {"arc to, the circle's bottom", 63, 39, kRed, false},
      // The blue curve passes its points at a quarter, a half and three quarters of the way.
      {"curve at a quarter", 20, 45, kBlue, true},
      {"curve at a half", 32, 50, kBlue, true},
      {"curve at three quarters", 44, 54, kBlue, true},
      {"between the control points", 32, 40, kBlue, false},
  };
  for (const TProbe& probe : probes)
    EXPECT_EQ(DrawnNear(picture, probe.x, probe.y, probe.color), probe.drawn) << probe.what;
  // Dashes of 18 device pixels and gaps of 6, each 100 / 85 picture pixels, after the frame's
  // left edge and the white before the line.
  const std::vector<int32_t> runs = RunsAlong(picture, static_cast<int32_t>(72.5 * 100 / 85));
  ASSERT_GE(runs.size(), 7u);
  EXPECT_EQ(PixelOf(picture, runs[0] + runs[1], static_cast<int32_t>(72.5 * 100 / 85)), kGreen);
  for (size_t i = 2; i + 2 < runs.size(); ++i)
    EXPECT_NEAR(runs[i], i % 2 == 0 ? 18 * 100 / 85.0 : 6 * 100 / 85.0, 1) << i;
  // A pen of its own lengths whose record holds none draws solid.
  const int32_t ownRow = static_cast<int32_t>(78.5 * 100 / 85);
  for (int32_t x = 5; x < 95; ++x) EXPECT_EQ(PixelOf(picture, x, ownRow), kMagenta) << x;
}

}  // namespace
