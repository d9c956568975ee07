/*
 * Checks the operation catalogue as data: one row per command id, the fixed CLI names of commands
 * and parameters, defaults inside their ranges, what every parameter declares for its dialog,
 * English built-in texts, and how captions become undo names. The catalogue is walked whole with
 * OperationCatalogue and looked up through FindCommandByCliName and CommandRow.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"

namespace pixtrel {
namespace {

TEST(Catalogue, EveryCommandHasExactlyOneRow) {
  // Ids are expected to run without gaps from 0 up to this last enumerator.
  const auto last = static_cast<uint16_t>(TCommandId::ConvertToFloatingPointMap);
  // A multiset, so a command listed twice counts two and fails the check below.
  std::multiset<uint16_t> ids;
  for (const TCommandRow& row : OperationCatalogue()) ids.insert(static_cast<uint16_t>(row.id));
  for (uint16_t id = 0; id <= last; ++id) EXPECT_EQ(ids.count(id), 1u) << "command " << id;
  // With each id counted once, this size also rules out rows whose ids lie above the last one.
  EXPECT_EQ(ids.size(), last + 1u);
}

TEST(Catalogue, CliNamesAreTheFixedOnesAndUnique) {
  const struct {
    const char* name;
    TCommandId id;
  } fixed[] = {
      {"invert", TCommandId::Invert},
      {"flip", TCommandId::Flip},
      {"mirror", TCommandId::Mirror},
      {"rotate", TCommandId::Rotate},
      {"rotate-left", TCommandId::RotateLeft},
      {"rotate-right", TCommandId::RotateRight},
      {"rotate-180", TCommandId::Rotate180},
      {"resize", TCommandId::Resize},
      {"resize-canvas", TCommandId::ResizeCanvas},
      {"convert-to-grayscale", TCommandId::ConvertToGrayscale},
      {"convert-to-24-bit", TCommandId::ConvertTo24Bit},
      {"median-filter", TCommandId::MedianFilter},
      {"sharpen", TCommandId::Sharpen},
      {"smooth", TCommandId::Smooth},
      {"erosion", TCommandId::Erosion},
      {"dilation", TCommandId::Dilation},
      {"open", TCommandId::Open},
      {"close", TCommandId::CloseMorphology},
      {"skeletonize", TCommandId::Skeletonize},
      {"fourier-transform", TCommandId::FourierTransform},
      {"inverse-fourier-transform", TCommandId::InverseFourierTransform},
      {"discrete-cosine-transform", TCommandId::DiscreteCosineTransform},
      {"distance-transform", TCommandId::DistanceTransform},
      {"statistics-map", TCommandId::StatisticsMap},
      {"color-mapper", TCommandId::ColorMapper},
      {"color-balance-and-curves", TCommandId::ColorBalanceAndCurves},
      {"increase-local-contrast", TCommandId::IncreaseLocalContrast},
      {"update-with-expression", TCommandId::UpdateWithExpression},
      {"salt-pepper-noise", TCommandId::SaltAndPepperNoise},
      {"adaptive-smooth-sharpen-filter", TCommandId::AdaptiveSmoothSharpen},
  };
  // Each fixed name must find a row, and that row must be the expected command; the ASSERT ends
  // the test if nothing is found.
  for (const auto& f : fixed) {
    const TCommandRow* row = FindCommandByCliName(f.name);
    ASSERT_NE(row, nullptr) << f.name;
    EXPECT_EQ(row->id, f.id) << f.name;
  }
  std::set<std::string> names;
  // Rows routed to the shell take no part in the uniqueness check; insert reports false for a name
  // already seen.
  for (const TCommandRow& row : OperationCatalogue())
    if (row.route != TCommandRoute::Shell) {
      EXPECT_TRUE(names.insert(CliName(row)).second) << CliName(row);
    }
}

TEST(Catalogue, FixedParameterNamesAndSaneDefaults) {
  const struct {
    TCommandId id;
    std::vector<std::string> names;
  } fixed[] = {
      {TCommandId::Rotate, {"angle", "background", "gamma"}},
      {TCommandId::Resize, {"width", "height", "method", "gamma"}},
      {TCommandId::Repeat, {"repeat-horizontally", "repeat-vertically"}},
      {TCommandId::MedianFilter, {"size"}},
      {TCommandId::UpdateWithExpression, {"expression"}},
  };
  // The names are compared as vectors, so their order in the row is fixed too.
  for (const auto& f : fixed) {
    std::vector<std::string> names;
    for (const TParameterSpec& spec : CommandRow(f.id).parameters) names.emplace_back(spec.name);
    EXPECT_EQ(names, f.names);
  }
  for (const TCommandRow& row : OperationCatalogue())
    for (const TParameterSpec& spec : row.parameters)
      if (spec.type != TParameterType::Text) {
        EXPECT_TRUE(spec.minimum <= spec.defaultValue && spec.defaultValue <= spec.maximum)
            << CliName(row) << " " << spec.name;
      }
}

// What a dialog or prompt needs of a parameter is declared with it: a label the user can read, a
// default the parameter accepts, and for an enumeration one choice per value of its range.
TEST(Catalogue, EveryParameterIsDeclaredForItsDialog) {
  for (const TCommandRow& row : OperationCatalogue())
    for (const TParameterSpec& spec : row.parameters) {
      SCOPED_TRACE(CliName(row) + " " + std::string(spec.name));
      EXPECT_FALSE(spec.label.empty());
      EXPECT_NE(spec.label, spec.name);
      if (spec.type == TParameterType::Text) {
        EXPECT_TRUE(spec.choices.empty());
        continue;
      }
      EXPECT_LE(spec.minimum, spec.defaultValue);
      EXPECT_LE(spec.defaultValue, spec.maximum);
      // The slider must not collapse to a single value.
      const TSliderRange slider = SliderRange(spec);
      EXPECT_LT(slider.minimum, slider.maximum);
      EXPECT_GT(spec.step, 0);
      if (spec.type == TParameterType::Flag) {
        EXPECT_EQ(spec.minimum, 0);
        EXPECT_EQ(spec.maximum, 1);
      }
      if (spec.choices.empty()) continue;
      EXPECT_EQ(spec.type, TParameterType::Integer);
      // One choice per value, so a range of -1 to 1 needs three choices.
      EXPECT_EQ(double(spec.choices.size()), spec.maximum - spec.minimum + 1);
      std::set<std::string> cliNames;
      for (const TParameterChoice& choice : spec.choices) {
        EXPECT_FALSE(choice.text.empty());
        // Choice names in CLI form must be unique within one parameter, since a value can be set
        // by that name.
        EXPECT_TRUE(cliNames.insert(ChoiceCliName(choice)).second) << choice.text;
      }
    }
}

// The built-in texts are English; translations come from the language files.
bool HasCyrillic(std::string_view text) {
  // 0xD0 and 0xD1 are the UTF-8 lead bytes of U+0400 to U+047F, the block holding the Russian
  // letters; either byte marks the text as Cyrillic.
  return text.find('\xD0') != std::string_view::npos || text.find('\xD1') != std::string_view::npos;
}

TEST(Catalogue, CaptionsAndLabelsAreEnglish) {
  for (const TCommandRow& row : OperationCatalogue()) {
    EXPECT_FALSE(HasCyrillic(row.caption)) << row.caption;
    EXPECT_FALSE(HasCyrillic(row.promptCaption)) << row.promptCaption;
    for (const TParameterSpec& spec : row.parameters) {
      EXPECT_FALSE(HasCyrillic(spec.label)) << spec.label;
      for (const TParameterChoice& choice : spec.choices) EXPECT_FALSE(HasCyrillic(choice.text)) << choice.text;
    }
  }
}

TEST(Catalogue, UndoNamesDropMarkersAndDots) {
  const struct {
    const char* caption;
    const char* name;
  } cases[] = {
      {"Median filter...", "Median filter"},
      {"Salt && pepper noise...", "Salt & pepper noise"},
      {"Save &as...", "Save as"},
      {"Изменение размера холста ...", "Изменение размера холста "},
      {"Odd..", "Odd"},
  };
  // Traced: three or two trailing dots go, "&&" becomes a literal "&", a single "&" before a
  // letter goes, and the space before " ..." stays because only the dots are removed.
  for (const auto& c : cases) EXPECT_EQ(UndoName(c.caption), c.name);
}

}  // namespace
}  // namespace pixtrel
