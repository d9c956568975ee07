// The scanner commands of the File menu over a scanner in memory: the settings form, the source
// submenu and the images that arrive.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "UiTestHelpers.h"
#include "app/settings/ShellSettings.h"
#include "app/ui/acquire/AcquireCommands.h"
#include "app/ui/acquire/ScanSettingsForm.h"
#include "app/ui/dialogs/MessageForm.h"
#include "plugins/acquire/FakeSane.h"

namespace pixtrel::testing {
namespace {

using test::FrameParameters;
using test::TFakeFrame;
using test::TFakeSane;
using test::TFakeSaneState;

struct TScannerWindow {
  explicit TScannerWindow(TFakeSaneState& state)
      : commands(
            &window, settings, [this](TLinearBitmap image) { images.push_back(std::move(image)); },
            [&state](TSaneSourceHost& host) {
              return std::make_unique<TSaneSourceManagerLoader>(
                  host, [&state] { return std::make_unique<TFakeSane>(state); });
            }) {
    file = window.menuBar()->addMenu("File");
    commands.AddToFileMenu(file);
  }
  QMenu* SourceMenu() { return file->findChild<QMenu*>("TWAINSourceMenu"); }

  QMainWindow window;
  TShellSettings settings;
  std::vector<TLinearBitmap> images;
  TAcquireCommands commands;
  QMenu* file = nullptr;
};

TFakeFrame GreyColourFrame() {
  // A colour scan of grey pixels only.
  return TFakeFrame{FrameParameters(SANE_FRAME_RGB, 8, 2, 1), {9, 9, 9, 200, 200, 200}};
}

TEST(AcquireCommands, TheSettingsFormSetsTheScannerAndTheImageArrives) {
  TFakeSaneState state;
  state.Pages = {{GreyColourFrame()}};
  TScannerWindow scanner(state);
  bool formSeen = false;
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TScanSettingsForm*>(modal);
    ASSERT_NE(form, nullptr);
    formSeen = true;
    EXPECT_TRUE(form->windowTitle().contains("fake:0"));
    auto* mode = form->findChild<QComboBox*>("mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->currentText(), "Gray");
    mode->setCurrentText("Color");
    emit mode->textActivated("Color");
    auto* resolution = form->findChild<QDoubleSpinBox*>("resolution");
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->minimum(), 50);
    EXPECT_EQ(resolution->maximum(), 600);
    resolution->setValue(150);
    emit resolution->editingFinished();
    SaveDialogShot(*form, "scan_settings");
    OkButton(form)->click();
  });
  scanner.commands.Acquire();
  EXPECT_TRUE(formSeen);
  EXPECT_EQ(state.Mode, "Color");
  EXPECT_EQ(state.Resolution, 150);
  ASSERT_EQ(scanner.images.size(), 1u);
  // All grey: held as an 8-bit grey image.
  EXPECT_EQ(scanner.images[0].PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(scanner.images[0].RowAddress(0)[1], 200);
}

TEST(AcquireCommands, CancellingTheFormGivesNoImage) {
  TFakeSaneState state;
  state.Pages = {{GreyColourFrame()}};
  TScannerWindow scanner(state);
  WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  scanner.commands.Acquire();
  EXPECT_TRUE(scanner.images.empty());
  EXPECT_EQ(state.Starts, 0);
}

TEST(AcquireCommands, TheSubmenuListsTheScannersAndTheChoiceIsUsedAndRemembered) {
  TFakeSaneState state;
  state.Devices = {"zeta:1", "alpha:0"};
  state.Pages = {{GreyColourFrame()}};
  TScannerWindow scanner(state);
  scanner.settings.twain_source = "alpha:0";  // as read from the settings at start
  QMenu* menu = scanner.SourceMenu();
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  QStringList texts;
  for (QAction* item : menu->actions()) texts << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(texts, (QStringList{"alpha:0", "zeta:1", "-", "Default", "Set system default source..."}));
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  menu->actions()[1]->trigger();
  EXPECT_EQ(scanner.settings.twain_source, "zeta:1");
  WhenModalShown([](QWidget* modal) { OkButton(modal)->click(); });
  scanner.commands.Acquire();
  EXPECT_EQ(state.OpenedDevice, "zeta:1");
  menu->actions()[3]->trigger();  // Default
  EXPECT_TRUE(scanner.settings.twain_source.empty());
}

TEST(AcquireCommands, AFailureIsShownAndTheProgramStaysUsable) {
  TFakeSaneState state;
  TFakeFrame vanishing{FrameParameters(SANE_FRAME_GRAY, 8, 4, 4), {1, 2, 3}, SANE_STATUS_IO_ERROR};
  state.Pages = {{vanishing}};
  TScannerWindow scanner(state);
  QString shown;
  WhenModalShown([&](QWidget* modal) {
    OkButton(modal)->click();  // the settings form
    // The message follows once the scan has failed.
    auto* timer = new QTimer(&scanner.window);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      auto* message = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
      if (!message) return;
      timer->stop();
      for (QLabel* label : message->findChildren<QLabel*>()) shown += label->text();
      QTest::keyClick(message, Qt::Key_Escape);
    });
    timer->start(10);
  });
  scanner.commands.Acquire();
  EXPECT_TRUE(shown.contains("Image transfer failed")) << shown.toStdString();
  EXPECT_TRUE(scanner.images.empty());
  state.Pages = {{GreyColourFrame()}};  // the scanner is back
  WhenModalShown([](QWidget* modal) { OkButton(modal)->click(); });
  scanner.commands.Acquire();
  EXPECT_EQ(scanner.images.size(), 1u);
}

}  // namespace
}  // namespace pixtrel::testing
