// Smoothing, high-pass and user-defined filters through pixtrel-cli, against references computed
// independently (correlation and one-pole recursions in scipy).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ReferenceCases.h"
#include "cli/RunCli.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::CommandReference;
using testing::kCommandColor;
using testing::kCommandGray;
using testing::RunCli;

TEST(FilterCommand, SmoothTypesAndHighpassMatchTheirReferences) {
  testing::ExpectReferenceResults({
      {{"smooth", "filter-size=2", "filter-type=2", "direction=1"},
       kCommandColor,
       CommandReference("smooth_gauss_rows_2.png")},
      {{"smooth", "filter-size=1.5", "filter-type=2"},
       kCommandGray,
       CommandReference("smooth_gauss_both_1.5_grey.png")},
      {{"smooth", "filter-size=4", "filter-type=1"}, kCommandColor, CommandReference("smooth_circular_4.png")},
      {{"smooth", "filter-size=3", "direction=2", "gamma=1"},
       kCommandColor,
       CommandReference("smooth_iir_columns_3.png")},
      {{"smooth", "filter-size=2"}, kCommandGray, CommandReference("smooth_iir_both_2_grey.png")},
      {{"highpass-filter", "filter-size=2", "absolute-value=1"},
       kCommandColor,
       CommandReference("highpass_absolute_2.png")},
  });
}

// The Sobel filter on the green plane, from a filter file written by the reference script and as
// the predefined filter.
TEST(FilterCommand, UserDefinedFilterFromAFileOrAPreset) {
  const std::string sobelFile = testing::kFixtureFolder + CommandReference("sobel.fir");
  testing::ExpectReferenceResults({
      {{"user-defined-filter", "file=" + sobelFile, "color-plane=1"},
       kCommandColor,
       CommandReference("sobel_green.png")},
      {{"user-defined-filter", "preset=7", "color-plane=1"}, kCommandColor, CommandReference("sobel_green.png")},
  });

  testing::TempDir dir;
  const testing::TRun missing =
      RunCli({"apply", "user-defined-filter", testing::kFixtureFolder + kCommandColor, dir.File("out.png")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("No filter file or predefined filter given"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace pixtrel
