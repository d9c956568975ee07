#include "app/operations/catalogue/SettingParameters.h"

#include <gtest/gtest.h>

#include "app/operations/catalogue/OperationCatalogue.h"

namespace pixtrel {
namespace {

// The shell asks only for parameters no setting provides: red-eye removal asks nothing, region
// fill asks for the channel difference and paints with the left-button colour, deskewing keeps
// the dominant colour that only the command line can change.
TEST(SettingParameters, CommandsTakeTheirSettingsWithoutAsking) {
  const TSettingParameters settings{1.8, 40, 0x00FF00};
  const struct {
    TCommandId command;
    std::vector<bool> fromSetting;
    std::vector<double> expected;  // the values after filling (defaults where asked)
  } cases[] = {
      {TCommandId::RedEyeRemoval, {true}, {40}},
      {TCommandId::RegionFill, {false, true}, {10, 0x00FF00}},
      {TCommandId::Smooth, {false, false, false, true}, {1, 0, 0, 1.8}},
      {TCommandId::MedianFilter, {false}, {3}},
      {TCommandId::DeskewImage, {true, true}, {-1, 1.8}},
  };
  for (const auto& test : cases) {
    const TCommandRow& row = CommandRow(test.command);
    SCOPED_TRACE(row.caption);
    TParameterValues values(row.parameters);
    ASSERT_EQ(row.parameters.size(), test.fromSetting.size());
    for (size_t i = 0; i < row.parameters.size(); ++i)
      EXPECT_EQ(FillFromSetting(row.parameters[i], settings, values), test.fromSetting[i]) << i;
    for (size_t i = 0; i < row.parameters.size(); ++i)
      EXPECT_EQ(values.Number(row.parameters[i].name), test.expected[i]) << i;
  }
  // Without a setting the command line's defaults are the settings' start values.
  TParameterValues fill(CommandRow(TCommandId::RegionFill).parameters);
  EXPECT_EQ(fill.Number("color"), double(TButtonColors::kStartLeft));
  TParameterValues redEye(CommandRow(TCommandId::RedEyeRemoval).parameters);
  EXPECT_EQ(redEye.Number("threshold"), TSettingParameters{}.redEyeThreshold);
}

}  // namespace
}  // namespace pixtrel
