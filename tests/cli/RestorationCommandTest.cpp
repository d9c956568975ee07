// The frequency filter and the restoration through pixtrel-cli: the same bytes as the dialog's
// path (its regions, its values, the shared handler), and refusals that leave no output behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/FrequencyFilterDialogModel.h"
#include "app/operations/dialogs/RestorationDialogModel.h"
#include "app/operations/preview/HandlerPreview.h"
#include "cli/ApplyOnRose.h"
#include "support/FixtureImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::ApplyCommand;
using testing::ApplyThroughCli;
using testing::LoadFixtureImage;
using testing::SamePixels;
using testing::Save;

// Runs the command's handler on the image with the given values, the same handler the dialog's
// path uses, and returns the bitmap it fills in, so each test has a reference that never went
// through the command line.
TLinearBitmap ThroughHandler(TCommandId command, const TParameterValues& values, const TLinearBitmap& image) {
  TLinearBitmap result;
  RunHandlerOnCopy(command, values, image, result);
  return result;
}

TEST(RestorationCommand, FrequencyFilterStrokesGiveTheDialogsBytes) {
  testing::TempDir dir;
  const TLinearBitmap image = LoadFixtureImage("cli/commands/colour.png");
  Save(image, dir.File("in.png"));
  // The dialog model is built on the same image, so its display size and the regions it records
  // match what the command will see.
  TFrequencyFilterDialogModel model(image);
  const int32_t width = model.Display().Width(), height = model.Display().Height();
  // A short stroke from just right of the display's centre near its top edge down to (width / 2 +
  // 9, 5), in display coordinates bounded by width and height.
  model.PenDown(width / 2 + 3, 2, width, height, 2);
  model.PenMove(width / 2 + 9, 5, width, height, 2);
  // More than three circles means the stroke laid a real region, so the regions text is not
  // trivially small.
  ASSERT_GT(model.Circles().size(), 3u);
  TParameterValues values(CommandRow(TCommandId::FrequencyDomainFilter).parameters);
  values.SetText("regions", model.RegionsText());
  const TLinearBitmap expected = ThroughHandler(TCommandId::FrequencyDomainFilter, values, image);
  // The filtered bytes must differ from the input, otherwise the comparison below would also pass
  // if the regions were ignored.
  EXPECT_FALSE(SamePixels(expected, image));
  // The command line gets the regions as the same text the dialog would store, so equal pixels
  // mean both paths parse and apply the regions alike.
  EXPECT_TRUE(SamePixels(
      ApplyThroughCli({"frequency-domain-filter", "regions=" + model.RegionsText()}, dir.File("in.png")), expected));
}

TEST(RestorationCommand, RestorationGivesTheDialogsBytes) {
  const std::string input = testing::kFixtureFolder + "restoration/scene_gauss2.png";
  TRestorationSettings settings{.model = TRestorationModel::GaussBlur, .spread = 2.8};
  TParameterValues values(CommandRow(TCommandId::RestorationByDeconvolution).parameters);
  // Stores the Gaussian-blur settings with a spread of 2.8 and 6 iterations into the parameter
  // values, as the dialog hands them on; the command below spells the same three values as text.
  StoreRestorationValues(settings, 6, values);
  const TLinearBitmap expected =
      ThroughHandler(TCommandId::RestorationByDeconvolution, values, LoadFixtureImage("restoration/scene_gauss2.png"));
  EXPECT_TRUE(SamePixels(
      ApplyThroughCli({"restoration-by-deconvolution", "model=gauss-blur", "spread=2.8", "iterations=6"}, input),
      expected));
}

TEST(RestorationCommand, RefusalsWriteNothing) {
  testing::TempDir dir;
  const std::string input = testing::kFixtureFolder + "restoration/scene_gauss2.png";
  const std::string out = dir.File("out.png");
  // Each case pairs the arguments with a piece of the expected error text; the missing matrix file
  // has an empty piece, and find("") returns 0, so only its exit code and the absent output are
  // checked.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"restoration-by-deconvolution", "model=matrix-filter", "matrix-filter=0"}, "The filter is empty"},
      {{"restoration-by-deconvolution", "model=matrix-filter", "rows=255"}, "The filter is larger than the image"},
      {{"restoration-by-deconvolution", "model=matrix-file", "file=" + dir.File("none.txt")}, ""},
      {{"frequency-domain-filter", "regions=1,2"}, "Invalid spectrum region: 1,2"},
  };
  for (const auto& [operation, message] : cases) {
    const testing::TRun run = ApplyCommand(operation, input, out);
    EXPECT_EQ(run.exitCode, 1) << operation[1];
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    // The same output path serves every case, so a file left behind by one refusal would also fail
    // every later case.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace pixtrel
