// The enabling table of the main window's commands, written out here independently of the
// catalogue rows, checked in the workspace states that tell the rules apart.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/operations/catalogue/CommandEnabling.h"
#include "app/operations/catalogue/OperationCatalogue.h"

namespace pixtrel {
namespace {

using enum TCommandId;

enum TScenario { None, G, P, C, M, CSel, MSel, MFourier, MCosine, TwoWindows, kScenarioCount };

const char* const kScenarioNames[] = {
    "no window",       "G",          "P", "C", "M", "C + selection", "M + selection", "M holding an FT",
    "M holding a DCT", "two windows"};

// windowCount is 0 for None, 2 for TwoWindows and 1 for every other scenario. The letter scenarios
// map to kind 1 to 4 in order. Only the selection scenarios set hasSelection and hasRectangle, and
// only MFourier and MCosine change domain.
TWindowState StateOf(TScenario scenario) {
  TWindowState state;
  state.windowCount = scenario == None ? 0 : scenario == TwoWindows ? 2 : 1;
  switch (scenario) {
    case None: break;
    case G:
      state.kind = 1;
      state.fromFile = true;
      break;
    case P:
      state.kind = 2;
      state.fromFile = true;
      break;
    case C:
    // TwoWindows gets the same window as C, and only the count differs. AlignZoomAndPositions is
    // the only row that lists TwoWindows without C.
    case TwoWindows:
      state.kind = 3;
      state.fromFile = true;
      break;
    case CSel:
      state.kind = 3;
      state.fromFile = true;
      state.hasSelection = state.hasRectangle = true;
      break;
    // The M scenarios leave fromFile as TWindowState starts it. That is what keeps Reload, whose
    // row is kImageWindows, disabled for them.
    case M: state.kind = 4; break;
    case MSel:
      state.kind = 4;
      state.hasSelection = state.hasRectangle = true;
      break;
    case MFourier:
      state.kind = 4;
      state.domain = TMapDomain::Fourier;
      break;
    case MCosine:
      state.kind = 4;
      state.domain = TMapDomain::Cosine;
      break;
    default: break;
  }
  return state;
}

// One row groups every command that is enabled in exactly the same set of scenarios.
struct TTableRow {
  std::vector<TCommandId> commands;
  std::set<TScenario> enabledIn;
};

// Named scenario sets shared by several rows. kImageWindows is kAnyWindow without the four M
// scenarios.
const std::set<TScenario> kAnyWindow = {G, P, C, M, CSel, MSel, MFourier, MCosine, TwoWindows};
const std::set<TScenario> kImageWindows = {G, P, C, CSel, TwoWindows};
const std::set<TScenario> kColor = {C, CSel, TwoWindows};
const std::set<TScenario> kGrayOrColor = {G, C, CSel, TwoWindows};
const std::set<TScenario> kMaps = {M, MSel, MFourier, MCosine};

const std::vector<TTableRow>& EnablingTable() {
  static const std::vector<TTableRow> table = {
      {{Close, Save, SaveAs, Print, Tile, AutoSizeWindow, CloseAll, AutoShrinkSelection}, kAnyWindow},
      {{Reload}, kImageWindows},  // images opened from files; maps made by transforms
      {{Copy}, kAnyWindow},
      {{PasteToSelection, InvertSelection, SelectFromImage, CombineImages}, kImageWindows},
      {{SelectFromColors, RedEyeRemoval, AdjustWhiteBalance, ColorBalanceAndCurves, Saturation, SplitColorPlanes},
       kColor},
      {{CreateImageFromSelection}, {CSel, MSel}},
      {{AlignZoomAndPositions}, {TwoWindows}},
      {{AdaptiveNoiseReduction,
        AdaptiveSmoothSharpen,
        SquareDifference,
        Difference,
        DeInterlace,
        JPEGFilter,
        LocalHistogramEqualization,
        FrequencyDomainFilter,
        OutOfFocusBlur,
        StatisticalImageEnhancement,
        ConvertTo256Colors,
        ColorMapper,
        HistogramAndColorCurves,
        ApplyThreshold,
        ConvertToFloatingPointMap,
        Erosion,
        Dilation,
        Open,
        CloseMorphology,
        Skeletonize,
        RandomRaster,
        PatternRaster,
        IGSQuantize,
        SpecifyMaximumNumberOfColors,
        RegionFill,
        IncreaseLocalContrast,
        AutoColorCorrection,
        DeskewImage,
        SaltAndPepperNoise,
        WhiteNoise,
        Warp,
        LensDistortionCorrection},
       kGrayOrColor},
      {{ColorMatching}, {CSel}},
      {{Invert, DistanceTransform, ImportPalette, ResizeCanvas, StatisticsMap, ShowImageInformation, LappFilter,
        Pattern2x2, TextureSynthesis},
       kImageWindows},
      {{Sharpen, Smooth, UpdateWithExpression, UserDefinedFilter},
       {G, C, CSel, TwoWindows, M, MSel, MFourier, MCosine}},
      {{ConvertTo24Bit, EditPalette, OptimizePalette}, {G, P}},
      {{Crop}, {CSel}},
      {{Flip, Mirror, Rotate, Repeat}, kAnyWindow},
      {{ConvertToGrayscale}, {P, C, CSel, TwoWindows, M, MSel, MFourier, MCosine}},
      {{TreatAsGrayscale}, {P}},
      {{ClearOutsideSelection}, {MSel}},
      {{ClearSelection}, {CSel, MSel}},
      {{ComplexRepresentation}, kMaps},
      {{FourierTransform, DiscreteCosineTransform}, {G, C, CSel, TwoWindows, M, MSel}},
      {{InverseDiscreteCosineTransform}, {MCosine}},
      {{InverseFourierTransform}, {MFourier}},
      {{VisualizationPalette, Characterize}, {G, M, MSel, MFourier, MCosine}},
      // Missing from the table: enabled with any window; the dispatcher refuses what does not fit.
      {{Resize, RotateLeft, RotateRight, Rotate180, MedianFilter, HighpassFilter, RestorationByDeconvolution},
       kAnyWindow},
  };
  return table;
}

// For each scenario, the expected set is the union of the commands of every row whose set holds
// that scenario. It is compared in both directions, so a command enabled by mistake fails just as
// a missing one does.
TEST(UpdateActions, EnablesWhatTheTableSaysInEveryState) {
  for (int s = 0; s < kScenarioCount; ++s) {
    const auto scenario = static_cast<TScenario>(s);
    std::set<TCommandId> expected;
    for (const TTableRow& row : EnablingTable())
      if (row.enabledIn.count(scenario)) expected.insert(row.commands.begin(), row.commands.end());
    // Converting to a set merges any repeated id that EnabledCommands might return, so duplicates
    // are not detected here.
    const std::vector<TCommandId> enabled = EnabledCommands(StateOf(scenario));
    const std::set<TCommandId> actual(enabled.begin(), enabled.end());
    for (TCommandId id : expected)
      EXPECT_TRUE(actual.count(id)) << kScenarioNames[s] << ": " << CliName(CommandRow(id)) << " should be enabled";
    for (TCommandId id : actual)
      EXPECT_TRUE(expected.count(id)) << kScenarioNames[s] << ": " << CliName(CommandRow(id)) << " should be disabled";
  }
}

// A catalogue command missing from the table reads 0 through the map's default value, and one
// listed in two rows reads 2. Both fail.
TEST(UpdateActions, TheTableCoversEveryCatalogueCommandOnce) {
  std::map<TCommandId, int> seen;
  for (const TTableRow& row : EnablingTable())
    for (TCommandId id : row.commands) ++seen[id];
  for (const TCommandRow& row : OperationCatalogue()) EXPECT_EQ(seen[row.id], 1) << row.caption;
}

}  // namespace
}  // namespace pixtrel
