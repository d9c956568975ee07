// The filter dialogs on a real preview worker. The median, smooth and highpass dialogs preview
// exactly the bytes their command gives for the same values written as on pixtrel-cli's command
// line, and OK leaves the original pixels and those values. The spatial filter dialog previews
// its presets, shows their frequency response, commits with "Apply", loads and saves filters and
// points at a bad grid cell.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cstdlib>

#include "UiTestHelpers.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/operations/preview/HandlerPreview.h"
#include "app/ui/dialogs/FilterDialogs.h"
#include "app/ui/dialogs/IIRFilterForms.h"
#include "app/ui/dialogs/MedianFilterForm.h"
#include "app/ui/dialogs/SpatialFilterForm.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::SamePixels;
using testing::SaveDialogShot;
using testing::WaitUntil;
using testing::WhenModalShown;

// The command's result for name=value arguments, as pixtrel-cli apply passes them.
TLinearBitmap CommandResult(TCommandId command, const TLinearBitmap& original,
                            std::initializer_list<std::pair<const char*, const char*>> arguments) {
  TParameterValues values(CommandRow(command).parameters);
  for (const auto& [name, text] : arguments) values.Set(name, text);
  TLinearBitmap result;
  RunHandlerOnCopy(command, values, original, result);
  return result;
}

TLinearBitmap ResultOfValues(TCommandId command, const TLinearBitmap& original, const THandlerPreviewForm& form) {
  TParameterValues values(CommandRow(command).parameters);
  form.StoreInto(values);
  TLinearBitmap result;
  RunHandlerOnCopy(command, values, original, result);
  return result;
}

struct FilterDialogsTest : ::testing::Test {
  FilterDialogsTest() : original(testing::RandomImage(40, 30, TPixelFormat::Bgr24, 7)), image(original) {
    ForgetRememberedParameters();
  }
  // Waits for the preview to show Expected, then OK: the original comes back and the form's
  // values give Expected through the command.
  void PreviewAndAccept(THandlerPreviewForm& form, TCommandId command, const TLinearBitmap& expected,
                        const char* shot) {
    EXPECT_FALSE(SamePixels(expected, original));
    EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, expected)); }));
    SaveDialogShot(form, shot);
    form.accept();
    EXPECT_TRUE(SamePixels(image, original));
    EXPECT_TRUE(SamePixels(ResultOfValues(command, original, form), expected));
  }
  const TLinearBitmap original;
  TLinearBitmap image;
};

TEST_F(FilterDialogsTest, MedianPreviewsAndAppliesTheCommandsBytes) {
  TMedianFilterImageForm form(image, nullptr, {});
  form.show();
  form.findChild<QDoubleSpinBox*>()->setValue(5);
  PreviewAndAccept(form, TCommandId::MedianFilter, CommandResult(TCommandId::MedianFilter, original, {{"size", "5"}}),
                   "median-filter");
  // The edit goes beyond the track bar's 17.
  TMedianFilterImageForm again(image, nullptr, {});
  auto* edit = again.findChild<QDoubleSpinBox*>();
  EXPECT_EQ(edit->value(), 5);  // remembered
  edit->setValue(40);
  EXPECT_EQ(again.Param(0), 40);
  again.reject();
}

TEST_F(FilterDialogsTest, SmoothPreviewsEveryFilterType) {
  struct Case {
    int direction, type;
    double size;
    TLinearBitmap expected;
  } cases[] = {
      {0, 0, 3, CommandResult(TCommandId::Smooth, original, {{"filter-size", "3"}, {"gamma", "2.2"}})},
      {1, 1, 4.5,
       CommandResult(TCommandId::Smooth, original,
                     {{"filter-size", "4.5"}, {"direction", "1"}, {"filter-type", "1"}, {"gamma", "2.2"}})},
      {2, 2, 1.5,
       CommandResult(TCommandId::Smooth, original,
                     {{"filter-size", "1.5"}, {"direction", "2"}, {"filter-type", "2"}, {"gamma", "2.2"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TSmoothImageForm form(2.2, image, nullptr, {});
    form.show();
    form.findChildren<QDoubleSpinBox*>()[0]->setValue(c.size);
    form.DirectionGroup()->button(c.direction)->click();
    form.FilterTypeGroup()->button(c.type)->click();
    PreviewAndAccept(form, TCommandId::Smooth, c.expected, "smooth");
  }
  // The direction is remembered with the size; the filter type starts at "IIR" again.
  TSmoothImageForm form(2.2, image, nullptr, {});
  EXPECT_TRUE(form.DirectionGroup()->button(2)->isChecked());
  EXPECT_TRUE(form.FilterTypeGroup()->button(0)->isChecked());
  EXPECT_EQ(form.Param(2), 0);
  form.reject();
}

TEST_F(FilterDialogsTest, HighpassPreviewsWithAbsoluteValue) {
  THighpassFilterImageForm form(image, nullptr, {});
  form.show();
  form.findChildren<QDoubleSpinBox*>()[0]->setValue(2);
  form.DirectionGroup()->button(2)->click();
  form.AbsoluteValueBox()->setChecked(true);
  PreviewAndAccept(form, TCommandId::HighpassFilter,
                   CommandResult(TCommandId::HighpassFilter, original,
                                 {{"filter-size", "2"}, {"direction", "2"}, {"absolute-value", "1"}}),
                   "highpass-filter");
  THighpassFilterImageForm again(image, nullptr, {});
  EXPECT_FALSE(again.AbsoluteValueBox()->isChecked());  // not remembered
  EXPECT_TRUE(again.DirectionGroup()->button(2)->isChecked());
  again.reject();
}

struct SpatialFilterFormTest : FilterDialogsTest {
  TLinearBitmap Passes(const std::vector<TFilterPass>& passes) {
    TLinearBitmap result;
    ApplyFilterPasses(passes, original, result);
    return result;
  }
  void ChoosePreset(TSpatialFilterForm& form, int32_t index) {
    form.PresetBox()->setCurrentIndex(index);
    emit form.PresetBox()->activated(index);
  }
};

TEST_F(SpatialFilterFormTest, PresetsPreviewAndShowTheirFrequencyResponse) {
  TSpatialFilterForm form(image, nullptr, {});
  form.show();
  EXPECT_TRUE(form.PlaneSelector()->isVisible());   // a colour image
  ChoosePreset(form, 7);                            // "Sobel"
  EXPECT_EQ(form.Grid()->item(4, 3)->text(), "2");  // (dx, dy) = (0, 1)
  EXPECT_EQ(form.DivisorEdit()->value(), 1);
  EXPECT_EQ(form.OffsetEdit()->value(), 127);
  EXPECT_FALSE(form.AutoDivisorBox()->isChecked());
  EXPECT_FALSE(form.FilterEdit()->isVisible());
  TFilterSpec sobel = form.Model().Spec();
  EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, Passes({{sobel, 3}}))); }));
  const QPixmap spectrum = form.FrequencyPicture()->pixmap();
  ASSERT_FALSE(spectrum.isNull());
  EXPECT_EQ(spectrum.size(), QSize(32, 32));
  // Sobel's vertical derivative passes nothing at zero frequency (the centre) nor at the highest
  // vertical frequency (the top row), and most at a quarter of the sampling rate.
  const QImage picture = spectrum.toImage();
  EXPECT_EQ(qGray(picture.pixel(16, 16)), 0);
  EXPECT_EQ(qGray(picture.pixel(16, 0)), 0);
  EXPECT_EQ(qGray(picture.pixel(16, 8)), 255);
  SaveDialogShot(form, "spatial-filter-sobel");

  // "Smooth" with its size typed into the filter edit.
  ChoosePreset(form, 1);
  EXPECT_TRUE(form.FilterEdit()->isVisible());
  form.FilterEdit()->setText("5");
  emit form.FilterEdit()->textEdited("5");
  EXPECT_EQ(form.Grid()->item(1, 1)->text(), "1");
  EXPECT_EQ(form.DivisorEdit()->value(), 25);
  const TFilterSpec smooth = form.Model().Spec();
  EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, Passes({{smooth, 3}}))); }));
  SaveDialogShot(form, "spatial-filter-smooth");

  // "Apply" commits Smooth; Sobel on top of it previews both; Cancel keeps the commitment for the
  // command but puts the original pixels back.
  ASSERT_TRUE(form.ApplyFilter());
  ChoosePreset(form, 7);
  EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, Passes({{smooth, 3}, {sobel, 3}}))); }));
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
  ASSERT_EQ(form.PassesToRun(false).size(), 1u);
  EXPECT_EQ(form.PassesToRun(true).size(), 2u);
}

TEST_F(SpatialFilterFormTest, EditedCellsAndPlanesReachThePreview) {
  TSpatialFilterForm form(image, nullptr, {});
  form.show();
  form.PlaneSelector()->setCurrentIndex(2);
  emit form.PlaneSelector()->activated(2);  // red only
  form.Grid()->item(3, 3)->setText("0");
  form.Grid()->item(3, 4)->setText("2");  // shift left by one pixel, doubled; auto divisor is on
  EXPECT_EQ(form.DivisorEdit()->value(), 2);
  TFilterSpec shift = EmptyFilterSpec();
  shift.At(0, 0) = 0;
  shift.At(1, 0) = 2;
  shift.Divisor = 2;
  const TFilterSpec identity = EmptyFilterSpec();
  EXPECT_TRUE(WaitUntil([&] { return bool(SamePixels(image, Passes({{identity, 0}, {identity, 1}, {shift, 2}}))); }));
  form.reject();
}

TEST_F(SpatialFilterFormTest, FilesRoundTripThroughTheDialog) {
  testing::TempDir dir;
  TSpatialFilterForm form(image, nullptr, {});
  ChoosePreset(form, 8);  // "Gauss highpass"
  form.DivisorEdit()->setValue(2.5);
  ASSERT_TRUE(form.SaveFilter(dir.File("g.fir")));
  ChoosePreset(form, 0);
  EXPECT_EQ(form.Grid()->item(0, 0)->text(), "0");
  ASSERT_TRUE(form.LoadFilter(dir.File("g.fir")));
  EXPECT_EQ(form.Grid()->item(0, 0)->text(), "-1227");
  EXPECT_EQ(form.Grid()->item(6, 3)->text(), "4437");
  EXPECT_EQ(form.DivisorEdit()->value(), 2.5);
  EXPECT_EQ(form.OffsetEdit()->value(), 127);
  EXPECT_FALSE(form.AutoDivisorBox()->isChecked());
  form.reject();
}

TEST_F(SpatialFilterFormTest, ABadCellIsReportedAndGetsTheEditor) {
  TSpatialFilterForm form(image, nullptr, {});
  form.show();
  form.Grid()->item(2, 5)->setText("1.5");
  QString message;
  WhenModalShown([&](QWidget* box) {
    for (QLabel* label : box->findChildren<QLabel*>()) message += label->text();
    box->close();
  });
  EXPECT_FALSE(form.ApplyFilter());
  EXPECT_TRUE(form.Model().Committed().empty());
  EXPECT_TRUE(message.contains("'1.5' is not a valid integer value")) << message.toStdString();
  EXPECT_EQ(form.Grid()->currentRow(), 2);
  EXPECT_EQ(form.Grid()->currentColumn(), 5);
  form.Grid()->item(2, 5)->setText("1");
  form.reject();
}

// Through the dispatcher's prompt: a committed smooth and a current Sobel end as the command's
// values, and the command then gives the picture the dialog showed.
TEST_F(SpatialFilterFormTest, TheCommandAppliesWhatTheDialogShowed) {
  std::vector<TFilterPass> shown;
  WhenModalShown([&](QWidget* dialog) {
    auto* form = qobject_cast<TSpatialFilterForm*>(dialog);
    ASSERT_NE(form, nullptr);
    ChoosePreset(*form, 1);
    ASSERT_TRUE(form->ApplyFilter());
    ChoosePreset(*form, 7);
    shown = form->PassesToRun(true);
    form->accept();
  });
  TParameterValues values(CommandRow(TCommandId::UserDefinedFilter).parameters);
  ASSERT_TRUE(EditUserDefinedFilter(nullptr, image, {}, values));
  ASSERT_EQ(shown.size(), 2u);
  TLinearBitmap result;
  RunHandlerOnCopy(TCommandId::UserDefinedFilter, values, image, result);
  EXPECT_TRUE(SamePixels(result, Passes(shown)));
}

}  // namespace
}  // namespace pixtrel
