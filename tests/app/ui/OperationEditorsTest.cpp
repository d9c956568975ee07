// How the shell asks for parameters: one table of editors, and for every other command with
// parameters a prompt generated from its row that users can read: the row's labels (never a
// parameter's CLI name) and an enumeration's choices as radio buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <set>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/ParameterPrompt.h"
#include "app/ui/dialogs/DialogWidgets.h"
#include "app/ui/dialogs/OperationEditors.h"
#include "app/ui/dialogs/ParameterPromptForm.h"
#include "app/ui/dialogs/QtOperationUi.h"
#include "support/RandomImages.h"

namespace pixtrel {
namespace {

using testing::WhenModalShown;

QString ToQtName(std::string_view name) { return QString::fromUtf8(name.data(), qsizetype(name.size())); }

// Every text the prompt shows.
QStringList ShownTexts(QWidget& form) {
  QStringList texts{form.windowTitle()};
  for (QLabel* label : form.findChildren<QLabel*>()) texts << label->text();
  for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) texts << button->text();
  for (QGroupBox* box : form.findChildren<QGroupBox*>()) texts << box->title();
  return texts;
}

TEST(OperationEditors, TheTableNamesEachCommandOnceAndOnlyCommandsWithSomethingToDo) {
  std::set<TCommandId> seen;
  for (const TOperationEditor& entry : OperationEditors()) {
    const TCommandRow& row = CommandRow(entry.command);
    SCOPED_TRACE(CliName(row));
    EXPECT_TRUE(seen.insert(entry.command).second);
    EXPECT_TRUE(entry.editor != nullptr || !entry.busyText.empty());
    if (entry.editor != nullptr) {
      EXPECT_FALSE(row.parameters.empty());
    }
  }
  EXPECT_EQ(OperationBusyText(TCommandId::DeskewImage), "Aligning...");
  EXPECT_EQ(OperationBusyText(TCommandId::Invert), "");
}

// A command with parameters and no editor of its own gets the prompt of its row: each asked
// parameter under its label, an enumeration as one radio button per choice, and no text that
// is a CLI name ("number-of-iterations:" was what users once saw).
TEST(OperationEditors, CommandsWithoutAnEditorGetAPromptUsersCanRead) {
  int32_t prompts = 0;
  for (const TCommandRow& row : OperationCatalogue()) {
    if (row.parameters.empty()) continue;
    const TOperationEditor* entry = FindOperationEditor(row.id);
    if (entry != nullptr && entry->editor != nullptr) continue;
    SCOPED_TRACE(CliName(row));
    const TParameterValues values(row.parameters);
    TParameterPromptForm form(row, values);
    const QStringList texts = ShownTexts(form);
    for (const TParameterSpec& spec : row.parameters) {
      EXPECT_FALSE(texts.contains(ToQtName(spec.name))) << spec.name;
      EXPECT_FALSE(texts.contains(ToQtName(spec.name) + ":")) << spec.name;
    }
    for (const TParameterSpec* spec : PromptedParameters(row)) {
      QWidget* control = form.findChild<QWidget*>(ToQtName(spec->name));
      ASSERT_NE(control, nullptr) << spec->name;
      EXPECT_TRUE(texts.contains(ParameterLabel(*spec))) << spec->label;
      if (spec->choices.empty()) {
        EXPECT_TRUE(control->findChildren<QRadioButton*>().isEmpty());
        continue;
      }
      const QList<QRadioButton*> buttons = control->findChildren<QRadioButton*>();
      ASSERT_EQ(buttons.size(), qsizetype(spec->choices.size())) << spec->name;
      for (size_t i = 0; i < spec->choices.size(); ++i)
        EXPECT_EQ(buttons[qsizetype(i)]->text(), ChoiceCaption(spec->choices[i]));
      EXPECT_TRUE(control->findChildren<QAbstractSpinBox*>().isEmpty()) << "a choice is not a bare number";
    }
    ++prompts;
  }
  EXPECT_GE(prompts, 6);
}

// The prompts the dispatcher used to ask with bare CLI names now read as the menus describe them.
TEST(OperationEditors, PromptsShowTheCaptionsAndLabels) {
  const struct {
    TCommandId command;
    const char* caption;
    const char* label;
  } cases[] = {
      {TCommandId::LappFilter, "Lapp filter", "Number of iterations:"},
      {TCommandId::IGSQuantize, "IGS quantize", "Quantization levels (2-256):"},
      {TCommandId::SpecifyMaximumNumberOfColors, "Color reduction", "Specify maximum number of colors:"},
      {TCommandId::RegionFill, "Region fill", "Max channel difference:"},
      {TCommandId::StatisticsMap, "Statistics", "Window size, X x X:"},
      {TCommandId::AutoColorCorrection, "Auto color correction", "Select color correction mode"},
  };
  for (const auto& c : cases) {
    const TCommandRow& row = CommandRow(c.command);
    TParameterPromptForm form(row, TParameterValues(row.parameters));
    EXPECT_EQ(form.windowTitle(), c.caption);
    EXPECT_TRUE(ShownTexts(form).contains(c.label)) << c.label;
  }
}

// What the user sets in a prompt reaches the command; Cancel drops it; settings are not asked.
TEST(OperationEditors, PromptAnswersReachTheValues) {
  TQtOperationUi ui(nullptr, 1.8);
  ui.SetLeftButtonColor(0x123456);
  TLinearBitmap image = testing::RandomImage(8, 8, TPixelFormat::Bgr24, 1);

  const TCommandRow& fill = CommandRow(TCommandId::RegionFill);
  TParameterValues values(fill.parameters);
  WhenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->findChild<QWidget*>("color"), nullptr) << "the colour comes from the left button";
    modal->findChild<QDoubleSpinBox*>("max-channel-difference")->setValue(42.5);
    testing::OkButton(modal)->click();
  });
  ASSERT_TRUE(ui.EditParameters(fill, image, values));
  EXPECT_EQ(values.Number("max-channel-difference"), 42.5);
  EXPECT_EQ(values.Integer("color"), 0x123456);

  const TCommandRow& correction = CommandRow(TCommandId::AutoColorCorrection);
  TParameterValues mode(correction.parameters);
  WhenModalShown([](QWidget* modal) {
    for (QRadioButton* button : modal->findChildren<QRadioButton*>())
      if (button->text() == "Luminance plane") button->click();
    testing::OkButton(modal)->click();
  });
  ASSERT_TRUE(ui.EditParameters(correction, image, mode));
  EXPECT_EQ(mode.Integer("mode"), 2);

  // An 8-bit image has one mode: nothing is asked.
  TLinearBitmap gray = testing::RandomImage(8, 8, TPixelFormat::Indexed8, 1);
  TParameterValues grayMode(correction.parameters);
  EXPECT_TRUE(ui.EditParameters(correction, gray, grayMode));
  EXPECT_EQ(grayMode.Integer("mode"), 0);

  const TCommandRow& lapp = CommandRow(TCommandId::LappFilter);
  TParameterValues cancelled(lapp.parameters);
  WhenModalShown([](QWidget* modal) {
    modal->findChild<QSpinBox*>("number-of-iterations")->setValue(99);
    static_cast<QDialog*>(modal)->reject();
  });
  EXPECT_FALSE(ui.EditParameters(lapp, image, cancelled));

  // Deskewing asks nothing: the gamma is the setting, the background the image's own.
  const TCommandRow& deskew = CommandRow(TCommandId::DeskewImage);
  TParameterValues deskewValues(deskew.parameters);
  EXPECT_TRUE(ui.EditParameters(deskew, image, deskewValues));
  EXPECT_EQ(deskewValues.Number("gamma"), 1.8);
  EXPECT_EQ(deskewValues.Integer("background"), -1);
}

}  // namespace
}  // namespace pixtrel
