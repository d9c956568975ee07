// The combine dialog's first choices, the presets of the colour-model modes from the images'
// names, and the remembered formulas.
#include "app/operations/dialogs/CombineDialogModel.h"

#include <gtest/gtest.h>

namespace pixtrel {
namespace {

TEST(CombineDialogModel, InitialChoicesDependOnTheNumberOfImages) {
  EXPECT_EQ(InitialCombineChoices(1), (TCombineChoiceIndices{0, kNoImage, kNoImage}));
  EXPECT_EQ(InitialCombineChoices(2), (TCombineChoiceIndices{0, 1, kNoImage}));
  EXPECT_EQ(InitialCombineChoices(4), (TCombineChoiceIndices{2, 1, 0}));
}

TEST(CombineDialogModel, PlaneModesPresetFromTheNamesEnds) {
  const std::vector<std::string> names = {"photo.png", "photo B", "photo G.bmp", "photo R", "scan.Cr", "x(2)"};
  const struct {
    TCombineMode mode;
    TCombineChoiceIndices before, after;
  } cases[] = {
      {TCombineMode::RGB, {5, 5, 5}, {3, 2, 1}},
      // "Cr" only as the whole name's end: the extension counts when nothing else matches.
      {TCombineMode::YCrCb, {0, 0, 0}, {0, 0, 4}},
      {TCombineMode::UserTransformation, {0, 1, 2}, {0, 5, 2}},
      {TCombineMode::Lab, {1, 2, kNoImage}, {1, 2, kNoImage}},
      {TCombineMode::Xor, {1, 2, 3}, {1, 2, 3}},  // no planes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(CombineModeName(c.mode)));
    TCombineChoiceIndices choices = c.before;
    PresetCombineChoices(c.mode, names, choices);
    EXPECT_EQ(choices, c.after);
  }
}

TEST(CombineDialogModel, FormulasAreRememberedNewestFirstWithoutTheSeparator) {
  std::vector<std::string> formulas = SplitCombineExpressions("(p1+p2)/2\xC2\xA7p1-p2\xC2\xA7max");
  EXPECT_EQ(formulas, (std::vector<std::string>{"(p1+p2)/2", "p1-p2", "max"}));
  RememberCombineExpression(formulas, "p1-p2", 3);
  EXPECT_EQ(formulas, (std::vector<std::string>{"p1-p2", "(p1+p2)/2", "max"}));
  RememberCombineExpression(formulas, "p1*\xC2\xA7p2", 3);
  EXPECT_EQ(formulas, (std::vector<std::string>{"p1*p2", "p1-p2", "(p1+p2)/2"}));
  EXPECT_EQ(JoinCombineExpressions(formulas), "p1*p2\xC2\xA7p1-p2\xC2\xA7(p1+p2)/2");
  EXPECT_TRUE(SplitCombineExpressions("").empty());
}

}  // namespace
}  // namespace pixtrel
