// Every mode of "Combine images" against tests/data/combine/combine_modes.txt, which
// make_references.py computes in numpy from the rules of each mode; then the refusals and the
// formula's errors.
#include "processing/combine/CombineImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "processing/combine/TransformationMatrix.h"
#include "support/CombineReferences.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::CombineImageOf;
using testing::MessageOf;

// "MODE:IMAGES:OFFSET[:FORMULA]" taken apart into a request over the table's inputs.
struct TCaseName {
  std::string mode, images, formula;
  int32_t offset = 0;
};

// Splits at the first three colons; the offset runs from the second colon to the third, or to the
// end when there is no third. Everything after the third colon is the formula, colons included.
// Example: "M:AB-:16:p1*2" gives mode "M", images "AB-", offset 16 and formula "p1*2".
TCaseName ParseCaseName(const std::string& name) {
  TCaseName parts;
  const size_t first = name.find(':'), second = name.find(':', first + 1), third = name.find(':', second + 1);
  parts.mode = name.substr(0, first);
  parts.images = name.substr(first + 1, second - first - 1);
  // std::stoi throws if the offset part is not a number, which fails the whole test rather than
  // one case.
  parts.offset = std::stoi(name.substr(second + 1, third - second - 1));
  if (third != std::string::npos) parts.formula = name.substr(third + 1);
  return parts;
}

// Names without a colon are the input images; every other name is a case, and its record is
// compared exactly against the result: byte for byte for images, element by element for maps.
TEST(CombineImages, EveryModeEqualsNumpy) {
  const std::map<std::string, testing::TCombineRecord> table = testing::ReadCombineTable();
  // Guards against a short table, since each case below comes from the table and a missing case
  // would never be run.
  ASSERT_GT(table.size(), 30u);
  std::map<char, TLinearBitmap> inputs;
  // Each input is keyed by its one-letter name so the image characters of a case name index
  // straight into this map; table.at throws if any of the nine inputs is missing.
  for (const char* name : {"A", "B", "C", "S", "E", "F", "W", "X", "Y"})
    inputs[name[0]] = CombineImageOf(table.at(name));
  // One stored matrix serves every user-transformation case; the "-inverse" cases use the same
  // matrix with the inverse flag set.
  TMatrix stored;
  stored.LoadFromFile(testing::kCombineData + "T.txt");
  std::set<TCombineMode> modesSeen;
  for (const auto& [name, expected] : table) {
    if (name.find(':') == std::string::npos) continue;
    SCOPED_TRACE(name);
    const TCaseName parts = ParseCaseName(name);
    TCombineRequest request;
    // The suffix "-inverse" is 8 characters long; it is stripped before the mode lookup and only
    // chooses which color matrix is built.
    const bool inverse = parts.mode.ends_with("-inverse");
    ASSERT_TRUE(FindCombineMode(inverse ? parts.mode.substr(0, parts.mode.size() - 8) : parts.mode, request.mode));
    modesSeen.insert(request.mode);
    // Exactly three slots: '-' leaves a slot null, and any other character must name a loaded
    // input or at() throws.
    for (size_t k = 0; k < 3; ++k) request.images[k] = parts.images[k] == '-' ? nullptr : &inputs.at(parts.images[k]);
    request.offset = parts.offset;
    request.expression = parts.formula;
    if (request.mode == TCombineMode::UserTransformation)
      request.transformation = TransformationColorMatrix(stored, inverse);
    const TCombineResult result = CombineImages(request);
    // MakeMap yields a complex map and no image. The expected values hold all real parts first and
    // then all imaginary parts, so the imaginary part of element i sits at count + i.
    if (request.mode == TCombineMode::MakeMap) {
      ASSERT_TRUE(result.map);
      ASSERT_FALSE(result.image.HasImage());
      const TComplexMap& map = *result.map;
      ASSERT_EQ(map.Width(), expected.width);
      ASSERT_EQ(map.Height(), expected.height);
      // The product is taken in size_t so a large map cannot overflow int.
      const size_t count = static_cast<size_t>(map.Width()) * map.Height();
      for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(map.Elements()[i].re, expected.values[i]) << i;
        ASSERT_EQ(map.Elements()[i].im, expected.values[count + i]) << i;
      }
      continue;
    }
    const TLinearBitmap want = CombineImageOf(expected);
    ASSERT_EQ(result.image.PixelFormat(), want.PixelFormat());
    ASSERT_EQ(result.image.Width(), want.Width());
    ASSERT_EQ(result.image.Height(), want.Height());
    // Each row is compared over width times pixel size bytes, so any bytes after the last pixel of
    // a row are left out of the comparison.
    for (int32_t y = 0; y < want.Height(); ++y)
      ASSERT_EQ(std::memcmp(result.image.Row(y), want.Row(y), static_cast<size_t>(want.Width() * want.PixelSize())), 0)
          << "row " << y;
  }
  // Every mode must have at least one case in the table.
  EXPECT_EQ(modesSeen.size(), static_cast<size_t>(kCombineModeCount));
  // The formula's names are gone afterwards.
  EXPECT_EQ(GlobalSymbolTable().FindSymbol("p1"), nullptr);
  EXPECT_EQ(GlobalSymbolTable().FindSymbol("p2"), nullptr);
}

// Reasons build up in a fixed order, sizes before format, and each reason ends in ". "; an empty
// string means the images are accepted.
TEST(CombineImages, RefusesImagesOfOtherSizesOrKinds) {
  const TLinearBitmap gray(4, 3, TPixelFormat::Indexed8), otherGray(4, 3, TPixelFormat::Indexed8);
  const TLinearBitmap wide(5, 3, TPixelFormat::Indexed8), color(4, 3, TPixelFormat::Bgr24);
  const TLinearBitmap otherColor(4, 3, TPixelFormat::Bgr24);
  const struct {
    TCombineMode mode;
    TCombineChoices images;
    bool offsetValid;
    const char* reasons;
  } cases[] = {
      {TCombineMode::AddSubtract, {&gray, &otherGray, nullptr}, true, ""},
      {TCombineMode::AddSubtract, {&gray, &wide, nullptr}, true, "Image sizes mismatch. "},
      {TCombineMode::AddSubtract, {&gray, nullptr, &color}, true, "Pixel format mismatch. "},
      {TCombineMode::Xor, {&color, &otherColor, nullptr}, true, ""},
      {TCombineMode::Xor, {&gray, nullptr, nullptr}, false, "Invalid offset. "},
      {TCombineMode::RGB, {&gray, &wide, nullptr}, false, "Image sizes mismatch. "},  // RGB takes no offset
      {TCombineMode::Lab, {&color, nullptr, nullptr}, true, "Pixel format mismatch. "},
      {TCombineMode::MakeMap, {&color, nullptr, nullptr}, true, "Pixel format mismatch. "},
      {TCombineMode::UserTransformation, {&gray, &otherGray, &color}, true, "Pixel format mismatch. "},
      {TCombineMode::UserExpression, {&color, &otherColor, nullptr}, true, ""},
      {TCombineMode::ErosionDilation, {nullptr, &gray, nullptr}, true, "Base image missing. "},
      {TCombineMode::ErosionDilation, {&gray, &wide, nullptr}, true, ""},  // elements of any size
      {TCombineMode::ErosionDilation, {&color, &gray, nullptr}, true, "Pixel format mismatch. "},
      {TCombineMode::ErosionDilation, {&gray, nullptr, &color}, true, "Pixel format mismatch. "},
      {TCombineMode::Weighted, {&color, &otherColor, nullptr}, true, "Base image missing. "},
      {TCombineMode::Weighted, {&color, &otherColor, &gray}, true, ""},
      {TCombineMode::Weighted, {&color, &otherColor, &otherColor}, true, "Pixel format mismatch. "},
      {TCombineMode::Weighted, {&gray, &color, &otherGray}, true, "Pixel format mismatch. "},
      {TCombineMode::Weighted, {&gray, &otherGray, &wide}, true, "Image sizes mismatch. "},
      {TCombineMode::YIQ, {&gray, &wide, &color}, true, "Image sizes mismatch. Pixel format mismatch. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(CombineModeName(c.mode)) + " " + c.reasons);
    EXPECT_EQ(CombineRefusalReasons(c.mode, c.images, c.offsetValid), c.reasons);
    // Only refused cases with a valid offset go on to CombineImages; accepted cases and
    // invalid-offset cases stop at the refusal check.
    if (*c.reasons == 0 || !c.offsetValid) continue;
    // The computation refuses the same images with the same words.
    const std::string reasons = c.reasons;
    // The formula "p1" parses, so a UserExpression request can only fail on its images.
    TCombineRequest request{.mode = c.mode, .images = c.images, .expression = "p1"};
    // The thrown message is the reason list without its trailing space: "Image sizes mismatch. "
    // becomes "Image sizes mismatch.".
    EXPECT_EQ(MessageOf([&] { CombineImages(request); }), reasons.substr(0, reasons.size() - 1));
  }
  // RGB without a base image is refused by the computation even though slots 1 and 2 match each
  // other.
  const TCombineRequest withoutBase{.mode = TCombineMode::RGB, .images = {nullptr, &gray, &gray}};
  EXPECT_EQ(MessageOf([&] { CombineImages(withoutBase); }), "Base image missing.");
}

TEST(CombineImages, FormulaErrorsLeaveNoBindingsBehind) {
  TLinearBitmap a(3, 2, TPixelFormat::Indexed8);
  // Every pixel is 7, so p1 and p2 are 7 everywhere.
  a.Fill(7);
  TSymbolTable& global = GlobalSymbolTable();
  // A global p1 is defined first; the checks below expect p1 to be unbound after each failed run,
  // not restored to 42.
  EvaluateExpression(":p1=42;1", &global);  // a user's own p1 is replaced for the run
  const struct {
    const char* formula;
    const char* message;
  } cases[] = {
      {"sqrt(p1-100)", "Invalid floating point operation"},
      {"p1+", "Value expected"},
      {"q*2", "Undefined symbol: q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    TCombineRequest request{.mode = TCombineMode::UserExpression, .images = {&a, &a, nullptr}, .expression = c.formula};
    EXPECT_EQ(MessageOf<EExpressionError>([&] { CombineImages(request); }), c.message);
    EXPECT_EQ(global.FindSymbol("p1"), nullptr);
    EXPECT_EQ(global.FindSymbol("p2"), nullptr);
  }
  // A formula defining p2 for itself still reads the bound pair.
  TCombineRequest redefining{
      .mode = TCombineMode::UserExpression, .images = {&a, &a, nullptr}, .expression = ":p2=0;p1*3"};
  // p1 is 7 at pixel (2, 1), so 7 * 3 = 21; the formula's own assignment to p2 leaves the bound p1
  // alone.
  EXPECT_EQ(CombineImages(redefining).image.Row(1)[2], 21);
}

TEST(TransformationColorMatrix, ChecksShapeBottomRowAndInverse) {
  TMatrix matrix(4, 4);
  matrix.Identity();
  // Set takes 1-based indices while TColorMatrix takes 0-based ones. This makes the first channel
  // x' = 2x + 10, so its inverse is x = 0.5x' - 5, which gives 0.5 at [0][0] and -5 at [0][3].
  matrix.Set(1, 1, 2);
  matrix.Set(1, 4, 10);
  const TColorMatrix inverse = TransformationColorMatrix(matrix, true);
  EXPECT_DOUBLE_EQ(inverse[0][0], 0.5);
  EXPECT_DOUBLE_EQ(inverse[0][3], -5);
  EXPECT_DOUBLE_EQ(TransformationColorMatrix(matrix, false)[0][0], 2);
  // The bottom row becomes [0 0 0 2], which is refused in both directions.
  matrix.Set(4, 4, 2);
  EXPECT_EQ(MessageOf([&] { TransformationColorMatrix(matrix, false); }),
            "Bottom row of transformation matrix should be [0 0 0 1]");
  matrix.Set(4, 4, 1);
  // Row 1 is still [2 0 0 10]; with row 2 zeroed the matrix is singular, so only the inverse is
  // refused.
  matrix.Set(2, 2, 0);  // row 2 all zero: no inverse
  EXPECT_EQ(MessageOf([&] { TransformationColorMatrix(matrix, true); }), "Matrix is non-invertible");
  EXPECT_NO_THROW(TransformationColorMatrix(matrix, false));
  // The shape is checked before anything else.
  EXPECT_EQ(MessageOf([] { TransformationColorMatrix(TMatrix(3, 4), false); }),
            "Transformation matrix should be 4 x 4");
}

}  // namespace
}  // namespace pixtrel
