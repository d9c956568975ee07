/*
 * Tests updates and fills of bitmaps and float maps from expression texts. An update rewrites each
 * pixel or element from p, its own old value, and P(x, y), a read of the unchanged source at a
 * position, together with x, y, Width and Height. A fill computes from position alone. Results are
 * checked against numpy fixtures and against the library's own invert and mirror, on one core and
 * on four. The other cases check that the names bound for a run are removed on every exit, that
 * errors carry their position and leave the target unchanged, and that worker threads see the
 * caller's definitions.
 */
#include "processing/expression/ImageExpressions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "expr/ExpressionEval.h"
#include "image/ProgressUpdate.h"
#include "image/QuarterTurns.h"
#include "processing/filters/InvertBitmap.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::LoadFixtureImage;
using testing::SamePixels;

// Copies values in row-major order; values must hold no more than width * height entries.
TFloatMap MapOf(int32_t width, int32_t height, const std::vector<double>& values) {
  TFloatMap map(width, height);
  for (size_t i = 0; i < values.size(); ++i) map.Elements()[i] = values[i];
  return map;
}

// Row-major copy of every element, so whole maps can be compared as vectors.
std::vector<double> ValuesOf(const TFloatMap& map) { return {map.Elements(), map.Elements() + map.Count()}; }

// Returns the message of the first pixtrel Exception; other exception types still propagate, and
// "no error" is returned when nothing throws.
std::string ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

// Updates of the images numpy made (tests/data/expr/make_image_fixtures.py), on one core and on
// four, so the split over private tables gives the same bytes.
struct TUpdateCase {
  // Fixture path of the input image, the update text, and the fixture path of the expected image.
  const char* image;
  const char* text;
  const char* expected;
};

class ImageUpdateTest : public ::testing::TestWithParam<TUpdateCase> {};

TEST_P(ImageUpdateTest, MatchesNumpy) {
  // The image is reloaded on each pass, so the four-core run starts from the same pixels as the
  // one-core run; the override applies only to its own pass.
  for (int32_t processors : {1, 4}) {
    const ProcessorCountOverride cores(processors);
    TLinearBitmap image = LoadFixtureImage(GetParam().image);
    TransformBitmapByExpression(image, GetParam().text);
    EXPECT_TRUE(SamePixels(image, LoadFixtureImage(GetParam().expected))) << processors << " processors";
  }
}

// Each mirror text reads the column across the vertical centre line; the colour case expects the
// same file as the flop in the geometry fixtures.
INSTANTIATE_TEST_SUITE_P(Fixtures, ImageUpdateTest,
                         ::testing::Values(TUpdateCase{"expr/gray.png", "255-p", "expr/gray_inverted.png"},
                                           TUpdateCase{"expr/gray.png", "P(Width-1-x, y)", "expr/gray_mirrored.png"},
                                           TUpdateCase{"expr/gray.png", "p*0.5+P(x+1,y)*0.5", "expr/gray_smoothed.png"},
                                           TUpdateCase{"geometry/colour.png", "255-p", "expr/colour_inverted.png"},
                                           TUpdateCase{"geometry/colour.png", "P(Width-1-x,y)",
                                                       "geometry/colour_flop.png"}));

// "255-p" must equal InvertBitmap with argument 1.0, and the mirrored read must equal
// MirrorBitmap, for both a grey and a colour image.
TEST(ImageExpressionsTest, UpdatesEqualInvertAndMirror) {
  for (const char* path : {"expr/gray.png", "geometry/colour.png"}) {
    const TLinearBitmap original = LoadFixtureImage(path);
    TLinearBitmap updated = original, inverted = original;
    TransformBitmapByExpression(updated, "255-p");
    InvertBitmap(inverted, 1.0);
    EXPECT_TRUE(SamePixels(updated, inverted)) << path;

    TLinearBitmap mirrored = original;
    // updated is reset so the mirror starts from the unedited pixels, not from the inverted ones.
    updated = original;
    TransformBitmapByExpression(updated, "P(Width-1-x, y)");
    MirrorBitmap(mirrored);
    EXPECT_TRUE(SamePixels(updated, mirrored)) << path;
  }
}

TEST(ImageExpressionsTest, FillOfXPlusYIsTheClampedRamp) {
  TLinearBitmap image;
  image.Allocate(256, 256, TPixelFormat::Indexed8);
  // x+y reaches 510 at the far corner; the fixture expects values above 255 to be stored as 255.
  FillBitmapFromExpression(image, "x+y");
  EXPECT_TRUE(SamePixels(image, LoadFixtureImage("expr/ramp_x_plus_y.png")));

  image.Allocate(4, 1, TPixelFormat::Indexed8);
  // At x = 3, 3 * 100 = 300, which is stored as 255.
  FillBitmapFromExpression(image, "x*100");
  EXPECT_EQ(std::vector<int>(image.Row(0), image.Row(0) + 4), (std::vector<int>{0, 100, 200, 255}));

  TLinearBitmap colour;
  colour.Allocate(2, 2, TPixelFormat::Bgr24);
  // Fill is refused on Bgr24 images.
  EXPECT_EQ(ErrorOf([&] { FillBitmapFromExpression(colour, "x"); }), "Unsupported pixel format");
}

TEST(ImageExpressionsTest, MapFillsAndUpdates) {
  TFloatMap map(3, 2);
  // On a 3x2 map, row 0 gives 0, 1, 2 and row 1 gives 10, 11, 12, which confirms row-major
  // storage.
  FillMapFromExpression(map, "x+y*10");
  EXPECT_EQ(ValuesOf(map), (std::vector<double>{0, 1, 2, 10, 11, 12}));

  // Integer literals are stored as they stand; other texts are evaluated.
  for (const auto& [text, value] : std::vector<std::pair<const char*, double>>{
           {"7", 7}, {"  7", 7}, {"$10", 16}, {"-3", -3}, {"7.5", 7.5}, {"$FFFFFFFF", -1}}) {
    FillMapFromExpression(map, text);
    EXPECT_EQ(ValuesOf(map), std::vector<double>(6, value)) << text;
  }

  TFloatMap row = MapOf(3, 1, {0, 10, 20});
  // A half-step read interpolates between neighbours: (0 + 10) / 2 = 5 and (10 + 20) / 2 = 15. At
  // x = 2 the read past the edge gives 20, the last value.
  TransformMapByExpression(row, "P(x+0.5,y)");
  EXPECT_EQ(ValuesOf(row), (std::vector<double>{5, 15, 20}));
  // p is the value left by the previous update, so each element doubles.
  TransformMapByExpression(row, "p*2");
  EXPECT_EQ(ValuesOf(row), (std::vector<double>{10, 30, 40}));

  // "P" reads another map when one is given.
  const TFloatMap other = MapOf(3, 1, {1, 2, 3});
  // p reads row and P reads other: 10 + 1, 30 + 2, 40 + 3.
  TransformMapByExpression(row, "p+P(x,y)", nullptr, &other);
  EXPECT_EQ(ValuesOf(row), (std::vector<double>{11, 32, 43}));
}

TEST(ImageExpressionsTest, BindingsAreRemovedOnEveryExit) {
  TSymbolTable table;
  table.RaiseOnUndefined = true;
  // The table's own x and p share names with names the run binds, while a does not.
  EvaluateExpression(":x=5; :p=1; :a=2; 0", &table);
  TFloatMap map = MapOf(2, 1, {1, 2});
  TransformMapByExpression(map, "p*a+x", &table);
  // The run's bindings hide the table's x and p: p is the element and x its column, so 1*2+0 = 2
  // and 2*2+1 = 5.
  EXPECT_EQ(ValuesOf(map), (std::vector<double>{2, 5}));
  EXPECT_THROW(TransformMapByExpression(map, "p*", &table), Exception);
  EXPECT_THROW(FillMapFromExpression(map, "x+", &table), EExpressionError);
  // After one success and two failures, all six run names are gone, including the table's own x
  // and p, while the unrelated a stays.
  for (const char* name : {"x", "y", "p", "P", "Width", "Height"}) EXPECT_EQ(table.FindSymbol(name), nullptr) << name;
  EXPECT_NE(table.FindSymbol("a"), nullptr);
}

TEST(ImageExpressionsTest, ErrorsShowTheirPlaceAndLeaveTheMapUnchanged) {
  TFloatMap map = MapOf(3, 1, {1, 2, 3});
  // The message is followed by the text, with "][" marking where the error was found, here at its
  // end.
  EXPECT_EQ(ErrorOf([&] { TransformMapByExpression(map, "p*"); }), "Value expected \"p*][\"");
  EXPECT_EQ(ErrorOf([&] { TransformMapByExpression(map, "P(1,2"); }), ") expected \"P(1,2][\"");
  EXPECT_EQ(ErrorOf([&] { TransformMapByExpression(map, "P(1)"); }), ", expected \"P(1)][\"");
  // An error in an argument of P is placed in the whole text.
  EXPECT_EQ(ErrorOf([&] { TransformMapByExpression(map, "P(x,y+)"); }), "Value expected \"P(x,y+)][\"");
  // An element that fails after others were computed: nothing is stored.
  EXPECT_EQ(ErrorOf([&] { TransformMapByExpression(map, "1/(2-x)+ln(1-x)"); }).rfind("Invalid", 0), 0u);
  EXPECT_EQ(ValuesOf(map), (std::vector<double>{1, 2, 3}));

  try {
    FillMapFromExpression(map, "x+*2");
    ADD_FAILURE() << "no error";
  } catch (const EExpressionError& e) {
    // The exception also carries a numeric position, which is 3 for this text.
    EXPECT_EQ(e.Position(), 3);
  }
}

TEST(ImageExpressionsTest, CheckFindsTheTextsOwnErrorsAndLeavesNoDefinitions) {
  // The check runs on a 10x10 size; the definition of q made by the text is not left in the global
  // table.
  EXPECT_NO_THROW(CheckUpdateExpression(":q=Width*Height; P(x,y)/q+p", 10, 10));
  EXPECT_EQ(GlobalSymbolTable().FindSymbol("q"), nullptr);
  // A literal with leading spaces also passes the check.
  EXPECT_NO_THROW(CheckUpdateExpression(" 12", 10, 10));
  try {
    CheckUpdateExpression("P(x,y+)", 10, 10);
    ADD_FAILURE() << "no error";
  } catch (const EExpressionError& e) {
    // The check's message carries no "][" marker; its position, 7, is the length of the text,
    // where a value was expected after "+".
    EXPECT_EQ(e.Message(), "Value expected");
    EXPECT_EQ(e.Position(), 7);
  }
}

TEST(ImageExpressionsTest, EndlessRecursionEndsAtTheNestingLimit) {
  TSymbolTable table;
  // f calls itself without end; the nesting limit turns this into an EExpressionError instead of a
  // hang.
  EvaluateExpression(":f(t)=f(t+1); 0", &table);
  TFloatMap map(4, 4);
  EXPECT_THROW(FillMapFromExpression(map, "f(x)", &table), EExpressionError);
}

// The workers copy the caller's definitions: values, stored texts and user functions.
TEST(ImageExpressionsTest, WorkersSeeTheCallersDefinitions) {
  TSymbolTable table;
  // k is a value, twice is a function and s is a function with no parameters that reads x, so the
  // workers need values, function bodies and the bound x.
  EvaluateExpression(":k=3; :twice(t)=2*t; :s()=x*k; 0", &table);
  const char* text = "twice(s)+P(y,x)";
  TFloatMap expected(13, 9), actual(13, 9);
  // The fill gives each element x*10+y, so P(y, x) reads the element at the transposed position.
  FillMapFromExpression(expected, "x*10+y", &table);
  actual = expected;
  {
    const ProcessorCountOverride one(1);
    TransformMapByExpression(expected, text, &table);
  }
  {
    const ProcessorCountOverride four(4);
    TransformMapByExpression(actual, text, &table);
  }
  EXPECT_EQ(ValuesOf(actual), ValuesOf(expected));
  // At (2, 1): s = 2 * 3 = 6 and twice gives 12; P(1, 2) = 1*10 + 2 = 12; the total is 24.
  EXPECT_EQ(expected.ElementAt(2, 1), 2 * 2 * 3 + 1 * 10 + 2);
}

class TAbortAfterFirstRow : public TProgressReceiver {
public:
  // Throws on the very first progress report.
  void ProgressUpdate(int32_t) override { throw EAbort(); }
};

TEST(ImageExpressionsTest, AbortLeavesTheImageUnchanged) {
  TAbortAfterFirstRow abort;
  const TLinearBitmap original = LoadFixtureImage("geometry/colour.png");
  TLinearBitmap image = original;
  // The old receiver is put back right after the call, so later tests are not aborted.
  TProgressReceiver* previous = SetProgressReceiver(&abort);
  EXPECT_THROW(TransformBitmapByExpression(image, "255-p"), EAbort);
  SetProgressReceiver(previous);
  // The image is unchanged and p is unbound, so an aborted update writes nothing back and still
  // removes its names.
  EXPECT_TRUE(SamePixels(image, original));
  EXPECT_EQ(GlobalSymbolTable().FindSymbol("p"), nullptr);
}

}  // namespace
}  // namespace pixtrel
