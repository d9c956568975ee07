/*
 * Tests the line-based lens fit. LineError measures how far the second of three points lies from
 * the line through the other two. PutMiddlePointInMiddle reorders clicked points, and
 * FirstIncompleteLine and FitLensToLines reject empty or partial line sets. The fit test builds
 * marked points by inverting a known TLensCorrectionTransform, so the points are collinear once
 * corrected, and gives the fit a seeded random source. With the centre locked the fit must find
 * the strength and keep the centre at 0.5; with it free it must straighten the lines.
 */
#include "processing/lens/LensLineFit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "processing/lens/LensCorrectionTransform.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::MessageOf;

TEST(LensLineFit, CollinearPointsHaveNoErrorInAnyClickOrder) {
  const TPointD a{10, 20}, b{40, 35}, c{100, 65};
  // All six permutations of three collinear points; after reordering, b (x = 40, the one between
  // the others) must sit at index 1 whatever the click order.
  const std::array<TPointD, 3> orders[] = {{a, b, c}, {b, a, c}, {a, c, b}, {c, b, a}, {b, c, a}, {c, a, b}};
  for (const auto& order : orders) {
    TMarkedLine line{order, 3};
    PutMiddlePointInMiddle(line);
    EXPECT_NEAR(LineError(line.points), 0, 1e-12);
    EXPECT_DOUBLE_EQ(line.points[1].x, b.x);
  }
  // A point 5 pixels off the line through (0, 0) and (10, 0); coincident ends measure from them.
  EXPECT_DOUBLE_EQ(LineError({TPointD{0, 0}, TPointD{4, 5}, TPointD{10, 0}}), 5);
  // Both ends at (1, 1), so the error is the plain distance to (4, 5): sqrt(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(LineError({TPointD{1, 1}, TPointD{4, 5}, TPointD{1, 1}}), 5);
}

TEST(LensLineFit, RefusesMissingAndIncompleteLines) {
  std::vector<TMarkedLine> lines;
  // A constant random source suffices, since only the error messages are checked.
  const auto uniform = [] { return 0.5; };
  EXPECT_EQ(MessageOf([&] { FitLensToLines(lines, 100, 80, true, {}, uniform); }), "No lines defined");
  // The second line has count 1, so index 1 is the first incomplete line.
  lines = {TMarkedLine{{TPointD{0, 0}, TPointD{1, 1}, TPointD{2, 2}}, 3}, TMarkedLine{{TPointD{5, 5}}, 1}};
  EXPECT_EQ(FirstIncompleteLine(lines), 1);
  EXPECT_EQ(MessageOf([&] { FitLensToLines(lines, 100, 80, true, {}, uniform); }),
            "Three points must be set for each line");
}

// The photographed point that Transform takes to Target, by Newton steps on the radial factor.
TPointD Photographed(const TLensCorrectionTransform& transform, TPointD target) {
  // Each of the 50 steps moves p by 0.9 of the gap between the target and where p now maps,
  // damping overshoot.
  TPointD p = target;
  for (int i = 0; i < 50; ++i) {
    const TPointD mapped = transform.Transform(p);
    p.x += (target.x - mapped.x) * 0.9;
    p.y += (target.y - mapped.y) * 0.9;
  }
  return p;
}

// Points of straight lines in the corrected picture, photographed through strength K: the fit
// finds K again.
TEST(LensLineFit, FindsTheStrengthThatStraightensMarkedLines) {
  constexpr int32_t kWidth = 400, kHeight = 300;
  constexpr double kStrength = -0.3;
  TLensCorrectionTransform lens(kWidth, kHeight);
  lens.SetCenter(kWidth / 2.0, kHeight / 2.0);
  lens.SetStrength(kStrength);
  // Lines near the top, left and right edges, where the radial factor departs most from 1; the
  // third line's points are given end, end, middle.
  const std::array<std::array<TPointD, 3>, 3> straight = {{{TPointD{20, 30}, TPointD{200, 20}, TPointD{380, 10}},
                                                           {TPointD{30, 280}, TPointD{25, 150}, TPointD{20, 20}},
                                                           {TPointD{390, 30}, TPointD{370, 290}, TPointD{380, 160}}}};
  std::vector<TMarkedLine> lines;
  for (const auto& points : straight) {
    TMarkedLine line{.count = 3};
    // Each point is moved to where the lens would have photographed it, so correcting with
    // kStrength makes the line straight again.
    for (size_t i = 0; i < 3; ++i) line.points[i] = Photographed(lens, points[i]);
    lines.push_back(line);
  }
  // A fixed seed keeps the fit's random draws, and so the test, repeatable.
  std::mt19937 random(4);
  const auto uniform = [&] { return std::uniform_real_distribution<double>(0, 1)(random); };

  const TLensParameters locked = FitLensToLines(lines, kWidth, kHeight, true, {}, uniform);
  EXPECT_NEAR(locked.red, kStrength, 1e-3);
  // With the centre locked, every channel strength equals the fitted red one exactly.
  EXPECT_EQ(locked.green, locked.red);
  EXPECT_EQ(locked.blue, locked.red);
  EXPECT_EQ(locked.centerX, 0.5);

  // With the centre free the lines are at least as straight.
  const TLensParameters free = FitLensToLines(lines, kWidth, kHeight, false, {}, uniform);
  // The free fit's centre is a fraction of the image size, so it is scaled back to pixels.
  lens.SetCenter(kWidth * free.centerX, kHeight * free.centerY);
  lens.SetStrength(free.red);
  double error = 0;
  for (const TMarkedLine& line : lines)
    error +=
        LineError({lens.Transform(line.points[0]), lens.Transform(line.points[1]), lens.Transform(line.points[2])});
  EXPECT_LT(error, 0.05);
}

}  // namespace
}  // namespace pixtrel
