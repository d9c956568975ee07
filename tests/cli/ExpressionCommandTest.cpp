// "Update with expression..." through pixtrel-cli, against the images numpy made
// (tests/data/expr/make_image_fixtures.py) and the mirror of the geometry fixtures.
#include <gtest/gtest.h>

#include <string>

#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"

namespace pixtrel {
namespace {

TEST(ExpressionCommand, UpdateMatchesItsReferences) {
  testing::ExpectReferenceResults({
      {{"update-with-expression", "expression=255-p"}, "expr/gray.png", "expr/gray_inverted.png"},
      {{"update-with-expression", "expression=p*0.5+P(x+1,y)*0.5"}, "expr/gray.png", "expr/gray_smoothed.png"},
      {{"update-with-expression", "expression=P(Width-1-x, y)"}, "geometry/colour.png", "geometry/colour_flop.png"},
  });
}

TEST(ExpressionCommand, AnErrorNamesItsPlace) {
  const testing::TRun run =
      testing::ApplyCommand({"update-with-expression", "expression=p*"}, testing::kFixtureFolder + "expr/gray.png",
                            ::testing::TempDir() + "out.png");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Value expected \"p*][\""), std::string::npos) << run.err;
}

}  // namespace
}  // namespace pixtrel
