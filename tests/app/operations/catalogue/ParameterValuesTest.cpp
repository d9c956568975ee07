/*
 * Checks TParameterValues and the spec helpers against a fixed table of five parameters, one of
 * each kind: a plain number, an integer, an integer with named choices, a flag and a text. Values
 * start at the declared defaults and are read and set by name. Every wrong name, type or value
 * raises an Exception, and the tests compare its message word for word.
 */
#include "app/operations/catalogue/ParameterValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "base/Exceptions.h"

namespace pixtrel {
namespace {

// Three choices for the range -1 to 1: -1 is Round, 0 is Flat top and 1 is Square.
constexpr TParameterChoice kShapes[] = {{"Round"}, {"Flat top"}, {"Square"}};
// Fields left out take the spec's own defaults; "size" declares no type and is read as a number.
constexpr TParameterSpec kSpecs[] = {
    {.name = "size", .label = "Size:", .defaultValue = 1.5, .minimum = 0, .maximum = 10},
    {.name = "count",
     .label = "Count:",
     .type = TParameterType::Integer,
     .defaultValue = 3,
     .minimum = 1,
     .maximum = 9},
    {.name = "shape",
     .label = "Shape",
     .type = TParameterType::Integer,
     .defaultValue = -1,
     .minimum = -1,
     .maximum = 1,
     .choices = kShapes},
    {.name = "outline", .label = "Outline", .type = TParameterType::Flag, .maximum = 1},
    {.name = "title", .label = "Title:", .type = TParameterType::Text, .defaultText = "none"},
};

// An empty result means nothing was thrown; exceptions of other types are not caught and fail the
// test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(ParameterValues, ReadByNameStartingFromTheDefaults) {
  TParameterValues values(kSpecs);
  EXPECT_EQ(values.Number("size"), 1.5);
  EXPECT_EQ(values.Integer("count"), 3);
  EXPECT_EQ(values.Integer("shape"), -1);
  EXPECT_FALSE(values.Flag("outline"));
  EXPECT_EQ(values.Text("title"), "none");
  values.SetNumber("size", 2.5);
  EXPECT_EQ(values.Integer("size"), 2) << "halves go to the even neighbour";
  values.SetText("title", "a b");
  EXPECT_EQ(values.Text("title"), "a b");
}

// A choice is given by its number or by its text in CLI form; anything else is refused with the
// names that would have been accepted.
TEST(ParameterValues, SetTakesNumbersAndChoiceNames) {
  TParameterValues values(kSpecs);
  // One values object serves every case, so each successful Set stays in place for the cases after
  // it.
  const struct {
    const char* name;
    const char* text;
    double number;  // expected after Set, or NaN for an error
    const char* error;
  } cases[] = {
      {"shape", "flat-top", 0, ""},
      {"shape", "square", 1, ""},
      {"shape", "-1", -1, ""},
      {"shape", "Flat top", NAN, "Invalid value for shape: Flat top (a number or one of round, flat-top, square)"},
      {"shape", "2", NAN, "shape must be between -1 and 1"},
      {"count", "2.5", NAN, "Invalid value for count: 2.5"},
      {"outline", "1", 1, ""},
      {"outline", "0.5", NAN, "Invalid value for outline: 0.5"},
      {"size", "1e1", 10, ""},
      {"size", "nan", NAN, "Invalid value for size: nan"},
      {"colour", "1", NAN, "Unknown parameter: colour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.text);
    // "flat-top" is "Flat top" lowercased, with the space as a hyphen; its index 1 plus the
    // minimum -1 gives the value 0.
    const std::string error = ErrorOf([&] { values.Set(c.name, c.text); });
    EXPECT_EQ(error, c.error);
    // Error cases carry NaN and skip the read-back.
    if (!std::isnan(c.number)) {
      EXPECT_EQ(values.Number(c.name), c.number);
    }
  }
}

// Reading a name the row does not declare, or reading text as a number, is a programming error
// that must show at once rather than give a default.
TEST(ParameterValues, UnknownNamesAndWrongTypesRaise) {
  TParameterValues values(kSpecs);
  EXPECT_EQ(ErrorOf([&] { values.Number("sise"); }), "Unknown parameter: sise");
  EXPECT_EQ(ErrorOf([&] { values.Integer("counts"); }), "Unknown parameter: counts");
  EXPECT_EQ(ErrorOf([&] { values.Flag("outlines"); }), "Unknown parameter: outlines");
  EXPECT_EQ(ErrorOf([&] { values.Text("titel"); }), "Unknown parameter: titel");
  EXPECT_EQ(ErrorOf([&] { values.SetNumber("sizes", 1); }), "Unknown parameter: sizes");
  EXPECT_EQ(ErrorOf([&] { values.Number("title"); }), "Parameter title is text");
  EXPECT_EQ(ErrorOf([&] { values.Text("size"); }), "Parameter size is a number");
  EXPECT_EQ(ErrorOf([&] { values.SetText("count", "3"); }), "Parameter count is a number");
}

TEST(ParameterValues, ChoiceTextAndEditShape) {
  // The argument is the value, not the index: 0 names the second choice, and 2 lies outside -1 to
  // 1.
  EXPECT_EQ(ChoiceText(kSpecs[2], 0), "Flat top");
  EXPECT_EQ(ErrorOf([&] { ChoiceText(kSpecs[2], 2); }), "Invalid value for shape: 2");
  // A number edits with two decimals, an integer with none.
  EXPECT_EQ(EditDecimals(kSpecs[0]), 2);
  EXPECT_EQ(EditDecimals(kSpecs[1]), 0);
  const TParameterSpec narrowSlider{.name = "n", .label = "N:", .minimum = 1, .maximum = 1000, .sliderMaximum = 200};
  // sliderMaximum caps the slider at 200 of the allowed 1000, and this slider starts at 0 although
  // the minimum is 1.
  EXPECT_EQ(SliderRange(narrowSlider).minimum, 0);
  EXPECT_EQ(SliderRange(narrowSlider).maximum, 200);
  // Without sliderMaximum the slider follows the declared range, 1 to 9.
  EXPECT_EQ(SliderRange(kSpecs[1]).minimum, 1);
  EXPECT_EQ(SliderRange(kSpecs[1]).maximum, 9);
}

}  // namespace
}  // namespace pixtrel
