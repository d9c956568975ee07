// The colour mapper dialog on a real preview worker: the histogram view and its statistics,
// presets and planes reaching the preview as the operation applies them, the curve edited by
// mouse, and colour-map files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <fstream>

#include "ToneOperationRun.h"
#include "UiTestHelpers.h"
#include "app/operations/catalogue/RememberedParameters.h"
#include "app/settings/ProgramSetupIni.h"
#include "app/ui/dialogs/BalanceCurvePanel.h"
#include "app/ui/dialogs/ColorMapperForm.h"
#include "base/TextFormat.h"
#include "processing/tone/ColorMapFile.h"
#include "support/FixtureImages.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::ApplyOperation;
using testing::LoadFixtureImage;
using testing::SamePixels;
using testing::SaveDialogShot;
using testing::WaitUntil;
using testing::WhenModalShown;

// A mouse move over View to Point (in the view's pixels), with the left button held or none.
void MoveMouse(QWidget* view, QPoint point, bool buttonHeld) {
  QMouseEvent move(QEvent::MouseMove, QPointF(point), view->mapToGlobal(QPointF(point)), Qt::NoButton,
                   buttonHeld ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
}

// A press at From, a drag to To and the release there. Box y runs downwards: level 255 - y.
void DragInView(QWidget* view, QPoint from, QPoint to) {
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  MoveMouse(view, to, true);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// The statistics line worked out from the bytes themselves: every byte of the image, or one
// channel (0 blue, 1 green, 2 red) of a 24-bit image.
QString StatisticsOf(const TLinearBitmap& image, int channel) {
  const int step = channel < 0 ? 1 : image.PixelSize();
  double sum = 0, squares = 0, count = 0;
  int lowest = 255, highest = 0;
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t b = channel < 0 ? 0 : channel; b < image.Width() * image.PixelSize(); b += step) {
      const int value = image.Row(y)[b];
      sum += value;
      squares += double(value) * value;
      count += 1;
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
  const double mean = sum / count;
  return QString::asprintf("Mean: %.2f  Std dev: %.2f  Min: %d  Max: %d", mean,
                           std::sqrt(squares / count - mean * mean), lowest, highest);
}

// Height in pixels of the histogram bar drawn at Level: from the bottom of the view up to its
// topmost pixel that is neither background nor grid.
int BarHeight(TBalanceCurvePanel* view, int level) {
  const QImage shot = view->grab().toImage();
  for (int y = 0; y < shot.height(); ++y) {
    const QColor color = shot.pixelColor(level, y);
    if (color != QColor(Qt::white) && color != QColor(0xD0, 0xD0, 0xD0)) return shot.height() - y;
  }
  return 0;
}

struct ColorMapperFormTest : ::testing::Test {
  ColorMapperFormTest() : original(LoadFixtureImage("colour/rose.png")), image(original) {
    ForgetRememberedParameters();
  }
  // Waits until Image shows what the operation makes of the dialog's values.
  ::testing::AssertionResult PreviewMatches(const TColorMapperForm& form) {
    const TLinearBitmap expected = ApplyOperation(TCommandId::ColorMapper, original, form.Model().Values());
    WaitUntil([&] { return bool(SamePixels(image, expected)); });
    return SamePixels(image, expected);
  }
  TLinearBitmap original;
  TLinearBitmap image;
};

TEST_F(ColorMapperFormTest, TheHistogramOfThePlaneAndItsStatistics) {
  TColorMapperForm form(image, nullptr, {});
  form.show();
  EXPECT_EQ(form.InfoLabel()->text(), StatisticsOf(original, -1));
  form.PlaneSelector()->setCurrentIndex(form.PlaneSelector()->findData(int(TColorPlane::Red)));
  EXPECT_EQ(form.InfoLabel()->text(), StatisticsOf(original, 2));

  // The square-root view lifts the smaller bins and keeps the tallest at full height.
  THistogram red;
  BuildHistogram(red, original, kChannelRed);
  const auto tallest = size_t(HistogramMode(red));
  size_t small = 0;  // a bin of at most 1/16 of the tallest
  while (small < 256 && (red.Bins[small] == 0 || red.Bins[small] * 16 > red.Bins[tallest])) ++small;
  ASSERT_LT(small, 256u);
  const int linear = BarHeight(form.HistogramView(), int(small));
  EXPECT_EQ(BarHeight(form.HistogramView(), int(tallest)), 256);
  form.SqrtHistogramBox()->setChecked(true);
  EXPECT_GT(BarHeight(form.HistogramView(), int(small)), linear);
  EXPECT_EQ(BarHeight(form.HistogramView(), int(tallest)), 256);
  SaveDialogShot(form, "color-mapper-red-sqrt");
  form.reject();
}

TEST_F(ColorMapperFormTest, PresetsAndPlanesPreviewWhatTheOperationApplies) {
  TColorMapperForm form(image, nullptr, {});
  form.show();
  EXPECT_TRUE(PreviewMatches(form));
  EXPECT_TRUE(SamePixels(image, original));  // "Exposure" at its defaults

  form.PlaneSelector()->setCurrentIndex(form.PlaneSelector()->findData(int(TColorPlane::Red)));
  auto edits = form.findChildren<QDoubleSpinBox*>();
  ASSERT_GE(edits.size(), 3);
  edits[0]->setValue(20);
  edits[1]->setValue(220);
  edits[2]->setValue(2);
  const TParameterValues values = form.Model().Values();
  EXPECT_EQ(values.Number("plane"), int(TColorPlane::Red));
  EXPECT_EQ((std::array<double, 3>{values.Number("black"), values.Number("white"), values.Number("gamma")}),
            (std::array<double, 3>{20, 220, 2}));
  EXPECT_TRUE(PreviewMatches(form));
  EXPECT_FALSE(SamePixels(image, original));
  EXPECT_EQ(image.PixelAddress(3, 3)[0], original.PixelAddress(3, 3)[0]);  // blue is not the plane
  SaveDialogShot(form, "color-mapper-exposure-red");

  // Another colour plane and back: each keeps its own values.
  form.PlaneSelector()->setCurrentIndex(form.PlaneSelector()->findData(int(TColorPlane::Green)));
  EXPECT_EQ(form.Model().RowValue(0), 0);
  form.PlaneSelector()->setCurrentIndex(form.PlaneSelector()->findData(int(TColorPlane::Red)));
  EXPECT_EQ(form.Model().RowValue(0), 20);

  for (TColorMapperPreset preset :
       {TColorMapperPreset::BrightnessContrast, TColorMapperPreset::Threshold,
        TColorMapperPreset::HistogramEqualization, TColorMapperPreset::ZeroPoint, TColorMapperPreset::Expression}) {
    SCOPED_TRACE(ColorMapperPresetName(preset));
    form.PresetBox()->setCurrentIndex(form.PresetBox()->findData(int(preset)));
    if (preset == TColorMapperPreset::BrightnessContrast) edits[1]->setValue(40);
    EXPECT_TRUE(PreviewMatches(form));
  }
  form.PlaneSelector()->setCurrentIndex(form.PlaneSelector()->findData(int(TColorPlane::Luminance)));
  EXPECT_TRUE(PreviewMatches(form));
  form.accept();
  EXPECT_TRUE(SamePixels(image, original));

  // A later opening may start from this state; one for a grey image may not.
  TColorMapperForm again(image, nullptr, {}, &form.Model());
  EXPECT_EQ(again.Model().Plane(), TColorPlane::Luminance);
  EXPECT_EQ(again.PresetBox()->currentText(), "Expression");
  TLinearBitmap gray = LoadFixtureImage("tone/grey.png");
  TColorMapperForm grayForm(gray, nullptr, {}, &form.Model());
  EXPECT_EQ(grayForm.Model().Preset(), TColorMapperPreset::Exposure);
  again.reject();
  grayForm.reject();
}

TEST_F(ColorMapperFormTest, TheCurveIsEditedByMouseInTheMapBox) {
  TColorMapperForm form(image, nullptr, {});
  form.show();
  form.PresetBox()->setCurrentIndex(form.PresetBox()->findData(int(TColorMapperPreset::DefineCurve)));
  QWidget* view = form.MapView();
  // Box y runs downwards: output level 255 - y. A press away from every point adds one.
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(96, 255 - 96));
  QMouseEvent drag(QEvent::MouseMove, QPointF(100, 255 - 160), view->mapToGlobal(QPointF(100, 255 - 160)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &drag);
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(100, 255 - 160));
  EXPECT_EQ(form.Model().Curve().Points(),
            (std::vector<TControlPoint>{{0, 0}, {63, 63}, {100, 160}, {127, 127}, {192, 192}, {255, 255}}));
  EXPECT_EQ(form.ShownTable()[100], 160);
  EXPECT_TRUE(PreviewMatches(form));
  // The marker rows show the picked point.
  EXPECT_EQ(form.Model().RowValue(0), 100);
  EXPECT_EQ(form.Model().RowValue(1), 160);
  SaveDialogShot(form, "color-mapper-curve");

  QTest::keyClick(&form, Qt::Key_Delete);  // six points: the picked inner one goes
  EXPECT_EQ(form.Model().Curve().Points().size(), 5u);
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(127, 255 - 127));
  QTest::keyClick(&form, Qt::Key_Delete);  // never fewer than five
  EXPECT_EQ(form.Model().Curve().Points().size(), 5u);
  EXPECT_TRUE(PreviewMatches(form));
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

TEST_F(ColorMapperFormTest, AColorMapFileOnAGrayImage) {
  const TLinearBitmap gray = LoadFixtureImage("tone/grey.png");
  original = gray;
  image = gray;
  TColorMapperForm form(image, nullptr, {});
  EXPECT_FALSE(form.PlaneSelector()->isVisibleTo(&form));
  form.show();
  testing::TempDir folder;
  const std::string file = folder.File("negative.txt");
  {
    std::ofstream out(file);
    for (int i = 0; i < 256; ++i) out << (255 - i) / 255.0 << '\n';
  }
  SetColorMapFolder("");
  form.LoadMap(QString::fromStdString(file));
  // The file dialogs open where the last colour map was (kept as "ColorMapPath").
  EXPECT_EQ(ColorMapFolder(), QFileInfo(QString::fromStdString(file)).absolutePath().toStdString());
  EXPECT_EQ(form.ShownTable()[0], 255);
  EXPECT_EQ(form.ShownTable()[255], 0);
  EXPECT_TRUE(PreviewMatches(form));
  EXPECT_EQ(image.Row(0)[0], 255 - gray.Row(0)[0]);

  const std::string saved = folder.File("saved.col");
  form.SaveMap(QString::fromStdString(saved));
  TLut read;
  LoadColorMap(read, saved);
  EXPECT_EQ(read, form.ShownTable());

  std::ofstream(folder.File("short.txt")) << "0\n1\n";
  EXPECT_THROW(form.LoadMap(QString::fromStdString(folder.File("short.txt"))), std::exception);
  EXPECT_EQ(form.Model().MapFile(), file);  // a refused file changes nothing
  form.reject();
}

TEST_F(ColorMapperFormTest, TheTableIsDrawnSmoothedAndItsMarkersDraggedByMouse) {
  TColorMapperForm form(image, nullptr, {});
  form.show();
  QWidget* view = form.MapView();
  // "Exposure" has no markers: the press sets an entry and the drag draws on to the release.
  DragInView(view, QPoint(50, 255 - 200), QPoint(60, 255 - 100));
  EXPECT_EQ(
      (std::array<int, 4>{form.ShownTable()[49], form.ShownTable()[50], form.ShownTable()[55], form.ShownTable()[61]}),
      (std::array<int, 4>{49, 200, 150, 61}));
  EXPECT_TRUE(PreviewMatches(form));
  EXPECT_FALSE(SamePixels(image, original));

  TLut smoothed = form.ShownTable();
  SmoothMap(smoothed);
  QTest::mouseClick(form.SmoothButton(), Qt::LeftButton);
  EXPECT_EQ(form.ShownTable(), smoothed);
  EXPECT_TRUE(PreviewMatches(form));

  // "Brightness & contrast" at 0, 0 is the identity drawn through five markers; the middle one
  // dragged up bends the table through the new place.
  form.PresetBox()->setCurrentIndex(form.PresetBox()->findData(int(TColorMapperPreset::BrightnessContrast)));
  EXPECT_EQ(form.ShownTable()[127], 127);
  ASSERT_EQ(form.Model().MarkerPoints().size(), 5u);
  DragInView(view, QPoint(127, 255 - 129), QPoint(127, 255 - 170));
  EXPECT_EQ(form.ShownTable()[127], 170);
  EXPECT_EQ(form.Model().MarkerPoints()[2], (TControlPoint{127, 170}));
  EXPECT_TRUE(PreviewMatches(form));
  SaveDialogShot(form, "color-mapper-markers");
  form.reject();
  EXPECT_TRUE(SamePixels(image, original));
}

TEST_F(ColorMapperFormTest, TheMouseLabelsAndTheRememberedSettings) {
  testing::TempDir folder;
  SetProgramSetup(std::make_unique<TProgramSetupIni>(folder.File("Pixtrel.ini")));
  ProgramSetup()->WriteBool("SimpleColorMapper", true);
  THistogram red;
  BuildHistogram(red, original, kChannelRed);
  {
    TColorMapperForm form(image, nullptr, {});
    form.show();
    EXPECT_FALSE(form.HistogramView()->isVisible());  // the compact window
    EXPECT_EQ(form.WindowModeButton()->text(), "< >");
    QTest::mouseClick(form.WindowModeButton(), Qt::LeftButton);
    EXPECT_TRUE(form.HistogramView()->isVisible());
    EXPECT_FALSE(ProgramSetup()->ReadBoolDef("SimpleColorMapper", true));

    form.PlaneSelector()->setCurrentIndex(form.PlaneSelector()->findData(int(TColorPlane::Red)));
    form.PresetBox()->setCurrentIndex(form.PresetBox()->findData(int(TColorMapperPreset::Threshold)));
    MoveMouse(form.MapView(), QPoint(200, 40), false);
    EXPECT_EQ(form.LevelLabel()->text(), "Level: 200 -> 255");
    EXPECT_EQ(form.PixelCountLabel()->text(), "Pixel count: " + QString::number(red.Bins[200]));
    MoveMouse(form.HistogramView(), QPoint(90, 40), false);  // the histogram reports its level too
    EXPECT_EQ(form.LevelLabel()->text(), "Level: 90 -> 0");
    EXPECT_EQ(form.PixelCountLabel()->text(), "Pixel count: " + QString::number(red.Bins[90]));

    // A click on the label edits the expression; the setting keeps it.
    WhenModalShown([](QWidget* prompt) {
      prompt->findChild<QLineEdit*>()->setText("hx/count*100");
      testing::OkButton(prompt)->click();
    });
    QTest::mouseClick(form.PixelCountLabel(), Qt::LeftButton);
    EXPECT_EQ(ProgramSetup()->ReadStringDef("PixelCountExpression", ""), "hx/count*100");
    const QString percent =
        "Pixel count: " + QString::fromStdString(FormatDecimals(double(red.Bins[90]) * 100 / double(red.Total), 2));
    EXPECT_EQ(form.PixelCountLabel()->text(), percent);
    SaveDialogShot(form, "color-mapper-labels");
    form.SetPixelCountExpression("hx+");  // an error shows its text instead of a count
    EXPECT_FALSE(form.PixelCountLabel()->text().contains(QString::number(red.Bins[90])));
    form.SetPixelCountExpression("hx/count*100");
    form.reject();
  }
  TColorMapperForm again(image, nullptr, {});  // the next opening starts from both settings
  again.show();
  EXPECT_TRUE(again.HistogramView()->isVisible());
  again.PlaneSelector()->setCurrentIndex(again.PlaneSelector()->findData(int(TColorPlane::Red)));
  MoveMouse(again.MapView(), QPoint(90, 40), false);
  EXPECT_EQ(again.PixelCountLabel()->text(), "Pixel count: " + QString::fromStdString(FormatDecimals(
                                                                   double(red.Bins[90]) * 100 / double(red.Total), 2)));
  again.reject();
  SetProgramSetup(nullptr);
}

TEST_F(ColorMapperFormTest, AColorPickedInAnotherWindowSetsTheBlackPoint) {
  TColorMapperForm form(image, nullptr, {});
  form.move(0, 0);
  form.show();
  QLabel document;  // stands for a document window: one colour all over
  QPixmap fill(60, 40);
  fill.fill(QColor(150, 120, 60));
  document.setPixmap(fill);
  document.move(600, 450);
  document.show();
  document.raise();

  form.StartColorPick([&form](TColor color) { form.Model().PickBlackPoint(color); });
  EXPECT_TRUE(form.Picking());
  EXPECT_LT(form.windowOpacity(), 1.0);
  const QPoint global = document.mapToGlobal(QPoint(30, 20));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(form.mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &press);
  EXPECT_FALSE(form.Picking());
  EXPECT_EQ(form.windowOpacity(), 1.0);
  EXPECT_EQ(form.Model().RowValue(0), 120);  // the grey level (2R + 3G + B + 3) div 6
  form.reject();
}

}  // namespace
}  // namespace pixtrel
