// The scanner commands of the File menu over a scanner in memory: the settings form, the source
// submenu and the images that arrive.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <atomic>
#include <mutex>
#include <thread>

#include "UiTestHelpers.h"
#include "app/settings/ShellSettings.h"
#include "app/ui/acquire/AcquireCommands.h"
#include "app/ui/acquire/ScanSettingsForm.h"
#include "app/ui/dialogs/MessageForm.h"
#include "image/ProgressUpdate.h"
#include "plugins/acquire/FakeSane.h"

namespace pixtrel::testing {
namespace {

using test::FrameParameters;
using test::TFakeFrame;
using test::TFakeSane;
using test::TFakeSaneState;

// Wires TAcquireCommands to a real main window and settings. Each acquired bitmap goes into
// images. The loader factory makes every source manager build a TFakeSane over the test's shared
// state, so a test steers the scanner through that state.
struct TScannerWindow {
  explicit TScannerWindow(TFakeSaneState& state)
      : commands(
            &window, settings, [this](TLinearBitmap image) { images.push_back(std::move(image)); },
            [&state](TSaneSourceHost& host) {
              return std::make_unique<TSaneSourceManagerLoader>(
                  host, [&state] { return std::make_unique<TFakeSane>(state); });
            }) {
    // AddToFileMenu puts the scanner items, with the source submenu, under this File menu.
    // SourceMenu finds that submenu by its object name.
    file = window.menuBar()->addMenu("File");
    commands.AddToFileMenu(file);
  }
  QMenu* SourceMenu() { return file->findChild<QMenu*>("TWAINSourceMenu"); }

  QMainWindow window;
  TShellSettings settings;
  std::vector<TLinearBitmap> images;
  // commands is declared after window, settings and images, so they are built before its
  // constructor takes them. file comes after it and is set in the constructor body.
  TAcquireCommands commands;
  QMenu* file = nullptr;
};

// Two RGB pixels whose three channels are equal (9,9,9 and 200,200,200), so the result can be held
// as grey.
TFakeFrame GreyColourFrame() {
  // A colour scan of grey pixels only.
  return TFakeFrame{FrameParameters(SANE_FRAME_RGB, 8, 2, 1), {9, 9, 9, 200, 200, 200}};
}

// Collects the text of every message box shown from now on and closes it.
void CollectMessages(QObject* owner, QString& shown) {
  // The timer is parented to owner and is destroyed with it. It polls every 10 ms because the
  // message box runs its own modal loop while Acquire is still on the stack.
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, [&shown] {
    auto* message = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
    // Ticks where no message box is the active modal widget do nothing, including while the
    // settings form is still up.
    if (!message) return;
    for (QLabel* label : message->findChildren<QLabel*>()) shown += label->text();
    // Escape closes the message so its modal loop returns and Acquire can finish.
    QTest::keyClick(message, Qt::Key_Escape);
  });
  timer->start(10);
}

// The image model's progress reports, from whatever thread they come.
class TRecordedProgress : public TProgressReceiver {
public:
  // Installs itself as the progress receiver and keeps the one it replaced; the destructor
  // restores it. Copying is deleted so no second object restores the old receiver again.
  TRecordedProgress() : previous_(SetProgressReceiver(this)) {}
  ~TRecordedProgress() { SetProgressReceiver(previous_); }
  TRecordedProgress(const TRecordedProgress&) = delete;
  TRecordedProgress& operator=(const TRecordedProgress&) = delete;

  void ProgressUpdate(int32_t progress) override {
    // Reports can arrive from the scan thread, so every access to values_ holds the mutex. Values
    // returns a copy taken under that lock.
    const std::lock_guard<std::mutex> lock(mutex_);
    values_.push_back(progress);
  }
  std::vector<int32_t> Values() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return values_;
  }

private:
  TProgressReceiver* previous_;
  std::mutex mutex_;
  std::vector<int32_t> values_;
};

// A slow scanner: 20 rows of 10 grey pixels, one row per read.
void SlowScanner(TFakeSaneState& state) {
  // 10 pixels × 20 rows at one byte each is 200 bytes. The values 0..199 keep every row different.
  std::vector<uint8_t> data(200);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  state.Pages = {{TFakeFrame{FrameParameters(SANE_FRAME_GRAY, 8, 10, 20), data}}};
  // ReadChunk 10 makes each read deliver exactly one 10-byte row, so the frame takes 20 reads.
  state.ReadChunk = 10;
}

TEST(AcquireCommands, TheSettingsFormSetsTheScannerAndTheImageArrives) {
  TFakeSaneState state;
  state.Pages = {{GreyColourFrame()}};
  TScannerWindow scanner(state);
  bool formSeen = false;
  // The callback runs on the form that Acquire shows modally. Its controls are found by object
  // name.
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TScanSettingsForm*>(modal);
    ASSERT_NE(form, nullptr);
    formSeen = true;
    EXPECT_TRUE(form->windowTitle().contains("fake:0"));
    auto* mode = form->findChild<QComboBox*>("mode");
    ASSERT_NE(mode, nullptr);
    // The fake starts in Gray, with resolutions from 50 to 600.
    EXPECT_EQ(mode->currentText(), "Gray");
    mode->setCurrentText("Color");
    // Both the value change and the activation signal are sent, as a user's choice would send
    // them.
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
  // The form's choices reached the fake's state before the scan started.
  EXPECT_EQ(state.Mode, "Color");
  EXPECT_EQ(state.Resolution, 150);
  ASSERT_EQ(scanner.images.size(), 1u);
  // All grey: held as an 8-bit grey image.
  EXPECT_EQ(scanner.images[0].PixelFormat(), TPixelFormat::Indexed8);
  // Byte 1 of the grey row is the second pixel, 200.
  EXPECT_EQ(scanner.images[0].RowAddress(0)[1], 200);
}

TEST(AcquireCommands, CancellingTheFormGivesNoImage) {
  TFakeSaneState state;
  state.Pages = {{GreyColourFrame()}};
  TScannerWindow scanner(state);
  WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  scanner.commands.Acquire();
  EXPECT_TRUE(scanner.images.empty());
  // Starts stays 0: rejecting the form never begins a scan.
  EXPECT_EQ(state.Starts, 0);
}

TEST(AcquireCommands, TheSubmenuListsTheScannersAndTheChoiceIsUsedAndRemembered) {
  TFakeSaneState state;
  // The devices are listed zeta first so the menu's sorting shows: alpha:0 comes before zeta:1.
  state.Devices = {"zeta:1", "alpha:0"};
  state.Pages = {{GreyColourFrame()}};
  TScannerWindow scanner(state);
  scanner.settings.twain_source = "alpha:0";  // as read from the settings at start
  QMenu* menu = scanner.SourceMenu();
  ASSERT_NE(menu, nullptr);
  // The submenu is filled on aboutToShow, so the signal is emitted before its actions are read.
  emit menu->aboutToShow();
  QStringList texts;
  for (QAction* item : menu->actions()) texts << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(texts, (QStringList{"alpha:0", "zeta:1", "-", "Default", "Set system default source..."}));
  // alpha:0 is checked because it equals the stored twain_source.
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  menu->actions()[1]->trigger();
  EXPECT_EQ(scanner.settings.twain_source, "zeta:1");
  WhenModalShown([](QWidget* modal) { OkButton(modal)->click(); });
  scanner.commands.Acquire();
  EXPECT_EQ(state.OpenedDevice, "zeta:1");
  menu->actions()[3]->trigger();  // Default
  // Default stores an empty source name.
  EXPECT_TRUE(scanner.settings.twain_source.empty());
}

TEST(AcquireCommands, AFailureIsShownAndTheProgramStaysUsable) {
  TFakeSaneState state;
  // The frame announces 4×4 grey pixels, gives 3 bytes and then an I/O error.
  TFakeFrame vanishing{FrameParameters(SANE_FRAME_GRAY, 8, 4, 4), {1, 2, 3}, SANE_STATUS_IO_ERROR};
  state.Pages = {{vanishing}};
  TScannerWindow scanner(state);
  QString shown;
  WhenModalShown([&](QWidget* modal) {
    OkButton(modal)->click();                 // the settings form
    CollectMessages(&scanner.window, shown);  // the message follows once the scan has failed
  });
  scanner.commands.Acquire();
  EXPECT_TRUE(shown.contains("Image transfer failed")) << shown.toStdString();
  EXPECT_TRUE(scanner.images.empty());
  state.Pages = {{GreyColourFrame()}};  // the scanner is back
  WhenModalShown([](QWidget* modal) { OkButton(modal)->click(); });
  scanner.commands.Acquire();
  // The second Acquire succeeds, so the failure left nothing behind that blocks the next scan.
  EXPECT_EQ(scanner.images.size(), 1u);
}

TEST(AcquireCommands, TheScanIsReadOffTheWindowThreadWithItsProgress) {
  TFakeSaneState state;
  SlowScanner(state);
  const std::thread::id windowThread = std::this_thread::get_id();
  std::atomic<int> readsOnWindowThread = 0;
  // BeforeRead runs before each read. Counting the calls made on the window thread shows whether
  // any read happened there.
  state.BeforeRead = [&](int) {
    if (std::this_thread::get_id() == windowThread) ++readsOnWindowThread;
  };
  TScannerWindow scanner(state);
  TRecordedProgress progress;
  WhenModalShown([](QWidget* modal) { OkButton(modal)->click(); });
  scanner.commands.Acquire();
  ASSERT_EQ(scanner.images.size(), 1u);
  EXPECT_EQ(scanner.images[0].Height(), 20);
  EXPECT_EQ(readsOnWindowThread.load(), 0);
  // One row of 200 bytes per read: 5% more each time.
  std::vector<int32_t> expected;
  // 20 reads of 10 bytes out of 200 add 5% each: 5, 10, … 100.
  for (int32_t percent = 5; percent <= 100; percent += 5) expected.push_back(percent);
  EXPECT_EQ(progress.Values(), expected);
}

TEST(AcquireCommands, EscapeStopsTheScanWithoutADocumentOrMessage) {
  TFakeSaneState state;
  SlowScanner(state);
  TScannerWindow scanner(state);
  // At the fourth read the user presses Escape; that read goes on once the key has been handled
  // (at once should the scan wrongly be read on the window's thread).
  std::atomic<bool> pressed = false;
  const auto pressEscape = [&] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&scanner.window, &escape);
    pressed = true;
  };
  const std::thread::id windowThread = std::this_thread::get_id();
  // reads counts the reads already made, so 3 means the fourth read; state.Reads ends at 4. Off
  // the window thread, the key press is queued to the window and the scan thread spins until it
  // has run.
  state.BeforeRead = [&](int reads) {
    if (reads != 3) return;
    if (std::this_thread::get_id() == windowThread) return pressEscape();
    QMetaObject::invokeMethod(&scanner.window, pressEscape, Qt::QueuedConnection);
    while (!pressed) std::this_thread::yield();
  };
  QString shown;
  WhenModalShown([&](QWidget* modal) {
    OkButton(modal)->click();
    CollectMessages(&scanner.window, shown);
  });
  TRecordedProgress progress;
  scanner.commands.Acquire();
  EXPECT_TRUE(scanner.images.empty());
  // One mid-frame cancel, four reads and progress stopping at 20% show the scan ended at the
  // fourth read.
  EXPECT_EQ(state.CancelsMidFrame, 1);
  EXPECT_EQ(state.Reads.load(), 4);
  EXPECT_EQ(progress.Values(), (std::vector<int32_t>{5, 10, 15, 20}));
  EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
  EXPECT_TRUE(scanner.window.statusBar()->currentMessage().isEmpty());
  // Equal opens and closes: the cancelled scan still closes the device.
  EXPECT_EQ(state.Opens, state.Closes);
}

}  // namespace
}  // namespace pixtrel::testing
