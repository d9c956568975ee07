// The scanner settings form over a scanner in memory: number fields show what the device
// reports and send only what the user changes, and the form is wide enough for its labels.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

#include "UiTestHelpers.h"
#include "app/ui/acquire/ScanSettingsForm.h"
#include "plugins/acquire/FakeSane.h"
#include "plugins/acquire/SaneOptions.h"

namespace pixtrel::testing {
namespace {

using test::TFakeSane;
using test::TFakeSaneState;

// A scanner whose resolution is fixed-point from 1 to 1200 dpi, as the scanner layer's test
// device has it.
struct TFixedResolutionScanner {
  explicit TFixedResolutionScanner(SANE_Word resolution) {
    state.ResolutionType = SANE_TYPE_FIXED;
    state.Resolution = resolution;
    // The fake describes its options from the state it is made with.
    sane = std::make_unique<TFakeSane>(state);
    options = std::make_unique<TSaneOptions>(*sane, nullptr);
  }
  TFakeSaneState state;
  std::unique_ptr<TFakeSane> sane;
  std::unique_ptr<TSaneOptions> options;
};

TEST(ScanSettingsForm, AnUntouchedResolutionShowsTheDevicesValueAndKeepsIt) {
  struct TCase {
    const char* Name;
    SANE_Word Word;
    double Shown;  // the value as the field shows it
  };
  const TCase cases[] = {
      // The test device's own default without its configuration file: 50 / 65536 dpi, below its
      // range; the nearest end of the range would show 1 and send 1.
      {"below its range", 50, 0.0008},
      // Four decimals, where two would round it to 12.35 and send that.
      {"four decimals", 809080, 12.3456},  // 12.3456 * 65536, rounded
      {"whole", 300 << 16, 300},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFixedResolutionScanner scanner(c.Word);
    TScanSettingsForm form("test", *scanner.options);
    form.show();
    auto* resolution = form.findChild<QDoubleSpinBox*>("resolution");
    ASSERT_NE(resolution, nullptr);
    EXPECT_DOUBLE_EQ(resolution->value(), c.Shown);
    // Leaving the field, as pressing Scan does, sends nothing the user did not change.
    emit resolution->editingFinished();
    OkButton(&form)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(scanner.state.Resolution, c.Word);
  }
}

TEST(ScanSettingsForm, AChangedResolutionIsSentAsFixedPoint) {
  TFixedResolutionScanner scanner(50);
  TScanSettingsForm form("test", *scanner.options);
  auto* resolution = form.findChild<QDoubleSpinBox*>("resolution");
  ASSERT_NE(resolution, nullptr);
  resolution->setValue(150.5);
  emit resolution->editingFinished();
  EXPECT_EQ(scanner.state.Resolution, 150 * 65536 + 32768);
}

TEST(ScanSettingsForm, EveryLabelShowsWholeWithinTheScreen) {
  TFakeSaneState state;
  state.ResolutionTitle = "Resolution of the scanned image across and along the page";
  TFakeSane sane(state);
  TSaneOptions options(sane, nullptr);
  TScanSettingsForm form("test", options);
  form.show();
  QCoreApplication::processEvents();
  auto* scroll = form.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  const QList<QLabel*> labels = scroll->widget()->findChildren<QLabel*>();
  ASSERT_FALSE(labels.isEmpty());
  bool longLabelSeen = false;
  for (QLabel* label : labels) {
    SCOPED_TRACE(label->text().toStdString());
    longLabelSeen = longLabelSeen || label->text().startsWith("Resolution of the scanned image");
    EXPECT_GE(label->width(), label->sizeHint().width());
    const QRect inView(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView));
  }
  EXPECT_TRUE(longLabelSeen);
  const QSize screen = form.screen()->availableGeometry().size();
  EXPECT_LE(form.width(), screen.width());
  EXPECT_LE(form.height(), screen.height());
  SaveDialogShot(form, "scan_settings_long_labels");
}

TEST(ScanSettingsForm, TheWheelOverAFieldNotClickedIntoLeavesTheScannerAlone) {
  TFakeSaneState state;
  TFakeSane sane(state);
  TSaneOptions options(sane, nullptr);
  TScanSettingsForm form("test", options);
  form.show();
  auto* mode = form.findChild<QComboBox*>("mode");
  auto* resolution = form.findChild<QDoubleSpinBox*>("resolution");
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(resolution, nullptr);
  for (QWidget* field : {static_cast<QWidget*>(mode), static_cast<QWidget*>(resolution)}) {
    QWheelEvent down(QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &down);
    emit resolution->editingFinished();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(mode->currentText(), "Gray");
  EXPECT_EQ(resolution->value(), 75);
  EXPECT_EQ(state.Mode, "Gray");
  EXPECT_EQ(state.Resolution, 75);
}

}  // namespace
}  // namespace pixtrel::testing
