/*
 * Tests the rotate dialog model. Each accepted angle is remembered as a signed value in static
 * state, with left positive and right negative, and the next dialog starts from it: it snaps to
 * the quarter, half and three-quarter presets or shows the value with three significant digits. A
 * selection rectangle instead presets the slant of its diagonal. Typing switches to the free
 * choice, and OK follows whether the text is a valid number.
 */
#include "app/operations/dialogs/RotateDialogModel.h"

#include <gtest/gtest.h>

#include <string>

namespace pixtrel {
namespace {

using D = TRotateDialogModel::TDirection;
using C = TRotateDialogModel::TChoice;

// The remembered angle is static, so it is cleared before and after each test to keep the tests
// independent.
class RotateDialogModelTest : public ::testing::Test {
protected:
  void SetUp() override { TRotateDialogModel::ForgetForTesting(); }
  void TearDown() override { TRotateDialogModel::ForgetForTesting(); }
};

// What the next dialog shows after OK with a direction and an angle typed or chosen.
TEST_F(RotateDialogModelTest, TheNextDialogStartsFromTheRememberedSignedAngle) {
  const struct {
    D direction;
    const char* typed;
    double remembered;
    D nextDirection;
    C nextChoice;
    std::string nextText;
  } cases[] = {
      {D::Right, "180", -180, D::Right, C::Half, "180"},
      {D::Left, "270.000001", 270.000001, D::Left, C::ThreeQuarters, "270"},
      {D::Left, "12.345", 12.345, D::Left, C::Free, "12.3"},
      {D::Right, "0.5", -0.5, D::Right, C::Free, "0.5"},
      {D::Left, "123456", 123456, D::Left, C::Free, "1.23E5"},
      {D::Left, "0", 0, D::Left, C::Free, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TRotateDialogModel model(0);
    model.SetDirection(c.direction);
    model.EditAngle(c.typed);
    ASSERT_TRUE(model.OkEnabled());
    model.Accept();
    EXPECT_DOUBLE_EQ(TRotateDialogModel::RememberedDegrees(), c.remembered);
    // A model built after Accept reads the remembered angle.
    const TRotateDialogModel next(0);
    EXPECT_EQ(next.Direction(), c.nextDirection);
    EXPECT_EQ(next.Choice(), c.nextChoice);
    EXPECT_EQ(next.AngleText(), c.nextText);
  }
}

TEST_F(RotateDialogModelTest, FirstDialogTurnsLeftByNinetyOntoTheGivenBackground) {
  // With nothing remembered the dialog turns left by 90 degrees, which is +90, and keeps the given
  // background colour.
  const TRotateDialogModel model(0x123456);
  EXPECT_EQ(model.Direction(), D::Left);
  EXPECT_EQ(model.Choice(), C::Quarter);
  EXPECT_EQ(model.AngleText(), "90");
  EXPECT_TRUE(model.OkEnabled());
  EXPECT_EQ(model.SignedDegrees(), 90);
  EXPECT_EQ(model.Background(), 0x123456u);
}

// The diagonal's slant, folded below 45 degrees, whatever was remembered.
TEST_F(RotateDialogModelTest, ASelectionRectanglePresetsItsDiagonalsSlant) {
  const struct {
    TSelectionRect selection;
    C choice;
    std::string text;
  } cases[] = {
      {{10, 20, 110, 30}, C::Free, "5.71"},  // atan2(10, 100)
      {{10, 20, 20, 120}, C::Free, "5.71"},  // 90 - atan2(100, 10)
      {{0, 0, 50, 50}, C::Free, "45"},       // exactly 45 stays
      {{0, 0, 0, 40}, C::Free, "0"},         // a vertical line: 90 folds to 0
      {{5, 5, 5, 5}, C::Quarter, "90"},      // no extent: the remembered angle
      {{kMaskSelection, 0, 0, 0}, C::Quarter, "90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TRotateDialogModel model(0, c.selection);
    EXPECT_EQ(model.Choice(), c.choice);
    EXPECT_EQ(model.AngleText(), c.text);
  }
}

TEST_F(RotateDialogModelTest, TypingChoosesFreeAndOkFollowsTheNumbersValidity) {
  TRotateDialogModel model(0);
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"abc", false}, {"", false}, {"2e100", false}, {"-1e100", true}, {"-30", true}, {"1,5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A preset is chosen first, so each edit shows that typing switches the choice to Free.
    model.Choose(C::Half);
    model.EditAngle(c.text);
    EXPECT_EQ(model.Choice(), C::Free);
    EXPECT_EQ(model.AngleText(), c.text);
    EXPECT_EQ(model.OkEnabled(), c.valid);
  }
  // Choosing a preset replaces an invalid text and allows OK again.
  model.EditAngle("x");
  // Choosing a preset overwrites the invalid "x" with "270".
  model.Choose(C::ThreeQuarters);
  EXPECT_EQ(model.AngleText(), "270");
  EXPECT_TRUE(model.OkEnabled());
  model.SetDirection(D::Right);
  // Turning right negates the angle: 270 becomes -270.
  EXPECT_EQ(model.SignedDegrees(), -270);
}

}  // namespace
}  // namespace pixtrel
