// The tray controller with the recording fake: every tray and Notara menu item calls the action
// it should, with the arguments it should, and the screenshot flow saves what the grab returned.

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "AboutBox.h"
#include "CaptureFrame.h"
#include "NotaraWindow.h"
#include "ZelvikController.h"
#include "ZelvikSite.h"
#include "support/RecordingSystemActions.h"
#include "support/ScriptedPrompts.h"
#include "support/TrayTestHelpers.h"

namespace zelvik {
namespace {

// The program folder handed to the fixture's controller; the help URL and the sound path in the
// expected calls are built from it.
const QString kProgramDir = QStringLiteral("/opt/zelvik");

// Passed to the controller in place of the current time, so every run sees the same moment.
QDateTime FixedNow() { return QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0)); }

// Each test gets a fresh controller wired to the recording fake, which logs every system action as
// a text line in calls, and to scripted prompts, which answer dialogs from queued answers and
// record what was asked. The fakes are declared before controller_ because members are built in
// declaration order and the controller takes them by reference.
class ControllerTest : public ::testing::Test {
protected:
  // Looks up an item by its caption path, one caption per menu level, starting at the tray menu.
  QAction* TrayItem(const QStringList& path) { return test::FindMenuAction(controller_.TrayMenu()->actions(), path); }
  QAction* NotaraItem(const QStringList& path) {
    return test::FindMenuAction(controller_.Notara()->MainMenu()->actions(), path);
  }
  // The frame captures, the save dialog answers with answer; returns when the capture is done.
  void Capture(ScreenshotFormat format, const QString& answer) {
    // Queued before anything is triggered, because the save dialog only opens later, inside the
    // flow this method waits for.
    prompts_.fileAnswers << answer;
    // The spy exists before TakeScreenshot, so a finish signalled at any later point is counted.
    QSignalSpy finished(&controller_, &TZelvikController::captureFinished);
    controller_.TakeScreenshot();
    // The picture menu holds the PNG item first and the JPEG item second; value() gives nullptr
    // for a missing index, which the assert then reports.
    QAction* item = controller_.CaptureFrame()->PictureMenu()->actions().value(format == ScreenshotFormat::Png ? 0 : 1);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(controller_.IsCapturePending()) << "the grab waits for the pop-up menu to go";
    // Joining the log lets one contains() find the call name in any logged line; right after the
    // trigger, no grab may have run yet.
    EXPECT_FALSE(actions_.calls.join(QLatin1Char('\n')).contains(QStringLiteral("GrabScreen")));
    // Runs the event loop for up to five seconds, so the deferred grab, the sound and the save can
    // happen.
    ASSERT_TRUE(finished.wait(5000));
  }

  test::TRecordingSystemActions actions_;
  test::TScriptedPrompts prompts_;
  TZelvikController controller_{actions_, prompts_, kProgramDir, FixedNow};
};

// A caption path and the single log line its item must produce.
struct ItemCase {
  QStringList path;
  QString expectedCall;
};

// Triggers each item alone and compares what reached the system actions.
template <typename Cases>
void ExpectItemsCall(test::TRecordingSystemActions& actions, const QList<QAction*>& menu, const Cases& cases) {
  for (const ItemCase& item : cases) {
    // Cleared before each trigger, so every case checks only its own call, and exactly one.
    actions.calls.clear();
    QAction* action = test::FindMenuAction(menu, item.path);
    // An ASSERT in this helper returns from the helper alone, so a missing item also skips the
    // remaining cases.
    ASSERT_NE(action, nullptr) << item.path.join(QStringLiteral(" > ")).toStdString();
    action->trigger();
    EXPECT_EQ(actions.calls, QStringList{item.expectedCall}) << item.path.join(QStringLiteral(" > ")).toStdString();
  }
}

// Each tool item starts its program, and the help item opens the page under kProgramDir as a file
// URL.
TEST_F(ControllerTest, TrayItemsCallTheirActions) {
  const ItemCase cases[] = {
      {{"Инструменты", "Блокнот"}, "StartProgram Notepad"},
      {{"Инструменты", "Калькулятор"}, "StartProgram Calculator"},
      {{"Инструменты", "MS Paint"}, "StartProgram Paint"},
      {{"Инструменты", "Pixtrel"}, "StartProgram Pixtrel"},
      {{"Инструменты", "Kurvex"}, "StartProgram Kurvex"},
      {{"Открыть CD-ROM"}, "EjectCdTray"},
      {{"Block Input"}, "BlockInput"},
      {{"Помощь"}, "OpenUrl file:///opt/zelvik/h_zelvik.html"},
  };
  ExpectItemsCall(actions_, controller_.TrayMenu()->actions(), cases);
}

TEST_F(ControllerTest, NotaraItemsCallTheirActions) {
  // A vector rather than an array, because one case per link is appended below.
  std::vector<ItemCase> cases = {
      {{"Инструменты", "Блокнот"}, "StartProgram Notepad"},
      {{"Инструменты", "Калькулятор"}, "StartProgram Calculator"},
      {{"Инструменты", "Графика", "MsPaint"}, "StartProgram Paint"},
      {{"Инструменты", "Графика", "Pixtrel"}, "StartProgram Pixtrel"},
      {{"Инструменты", "Графика", "Kurvex"}, "StartProgram Kurvex"},
      {{"Справка", "Раздел помощи"}, "OpenUrl file:///opt/zelvik/h_zelvik.html"},
  };
  // The cases come from NotaraLinks itself, so each link item must open exactly the address of its
  // own entry.
  for (const LinkEntry& link : NotaraLinks())
    cases.push_back({{"Ссылки", link.caption}, "OpenUrl " + link.url.toString()});
  // Pinning the count at four keeps an empty link list from letting the loop above check nothing.
  ASSERT_EQ(NotaraLinks().size(), 4);
  ExpectItemsCall(actions_, controller_.Notara()->MainMenu()->actions(), cases);
}

TEST_F(ControllerTest, WindowItemsOpenTheirWindowsAndCallNothing) {
  TrayItem({"Таймер выключения ПК"})->trigger();
  EXPECT_TRUE(controller_.ShutdownTimer()->isVisible());
  // Hidden between the triggers, so the second check proves the Notara item shows the timer on its
  // own.
  controller_.ShutdownTimer()->hide();
  NotaraItem({"Инструменты", "Таймер выключения ПК"})->trigger();
  EXPECT_TRUE(controller_.ShutdownTimer()->isVisible());

  TrayItem({"О Программе"})->trigger();
  NotaraItem({"Справка", "О Программе"})->trigger();
  // Both about items go through the modal prompt, each recorded by its dialog class name.
  EXPECT_EQ(prompts_.modalWindows, (QStringList{"TOKBottomDlg", "TOKBottomDlg"}));

  QSignalSpy quit(&controller_, &TZelvikController::quitRequested);
  TrayItem({"Exit"})->trigger();
  EXPECT_EQ(quit.count(), 1);
  // This covers every item triggered in this test: opening windows and quitting log no system
  // action.
  EXPECT_TRUE(actions_.calls.isEmpty()) << actions_.calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ControllerTest, ScreenshotItemsShowTheFrameAt100x100) {
  // Starts from other geometry, so the checks below show that the item itself places and sizes the
  // frame.
  controller_.CaptureFrame()->setGeometry(10, 10, 500, 400);
  TrayItem({"Сделать Скриншот"})->trigger();
  // The screenshot item is the tray menu's default action.
  EXPECT_EQ(controller_.TrayMenu()->defaultAction()->text(), QStringLiteral("Сделать Скриншот"));
  EXPECT_TRUE(controller_.CaptureFrame()->isVisible());
  EXPECT_EQ(controller_.CaptureFrame()->geometry(), QRect(100, 100, 300, 200));

  controller_.CaptureFrame()->hide();
  controller_.Notara()->show();
  NotaraItem({"Инструменты", "Скриншот"})->trigger();
  EXPECT_TRUE(controller_.CaptureFrame()->isVisible());
  // Notara hides when it starts the capture.
  EXPECT_FALSE(controller_.Notara()->isVisible());
}

TEST_F(ControllerTest, EscapeAndTheCloseItemHideTheFrame) {
  controller_.TakeScreenshot();
  QTest::keyClick(controller_.CaptureFrame(), Qt::Key_Escape);
  EXPECT_FALSE(controller_.CaptureFrame()->isVisible());
  controller_.TakeScreenshot();
  QAction* close = test::FindMenuAction(controller_.CaptureFrame()->PictureMenu()->actions(), {"Выход"});
  ASSERT_NE(close, nullptr);
  close->trigger();
  EXPECT_FALSE(controller_.CaptureFrame()->isVisible());
  // Neither way of closing the frame grabs, plays or saves anything.
  EXPECT_TRUE(actions_.calls.isEmpty());
}

TEST_F(ControllerTest, TrayClickShowsNotaraAndMovesTheFrameToTheCorner) {
  controller_.CaptureFrame()->move(300, 300);
  // A single click on the tray icon arrives as activated with the Trigger reason.
  emit controller_.TrayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(controller_.Notara()->isVisible());
  EXPECT_EQ(controller_.CaptureFrame()->pos(), QPoint(0, 0));
  EXPECT_TRUE(controller_.CaptureFrame()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ControllerTest, StartShowsTheTrayIconAndWritesNoAutostartEntry) {
  controller_.Start(true);
  // An empty log means Start writes no autostart entry on its own.
  EXPECT_EQ(actions_.calls, QStringList{});
  EXPECT_TRUE(controller_.TrayIcon()->isVisible());
  EXPECT_FALSE(controller_.Notara()->isVisible());
}

// Autostart only with the user's consent: the tray item is ticked exactly while the entry exists
// (also when the user removed it elsewhere), and ticking or unticking writes or removes it.
TEST_F(ControllerTest, StartWithTheDesktopShowsAndSetsTheAutostartEntry) {
  QAction* item = TrayItem({"Start with the desktop"});
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isCheckable());
  // The tick is checked only after aboutToShow, so each check follows the entry's current state.
  emit controller_.TrayMenu()->aboutToShow();
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_EQ(actions_.calls, QStringList{"SetAutostart on"});
  EXPECT_TRUE(actions_.autostart);
  actions_.autostart = false;  // the entry deleted by hand
  emit controller_.TrayMenu()->aboutToShow();
  EXPECT_FALSE(item->isChecked());
  actions_.autostart = true;
  emit controller_.TrayMenu()->aboutToShow();
  ASSERT_TRUE(item->isChecked());
  item->trigger();
  // The log was not cleared, so it keeps both calls in order.
  EXPECT_EQ(actions_.calls, (QStringList{"SetAutostart on", "SetAutostart off"}));
  EXPECT_FALSE(actions_.autostart);
}

TEST_F(ControllerTest, WithoutATrayNotaraIsTheWindowAndClosingItQuits) {
  QSignalSpy quit(&controller_, &TZelvikController::quitRequested);
  // Passing false starts without a tray: Notara becomes the visible window and the icon stays
  // hidden.
  controller_.Start(false);
  EXPECT_TRUE(controller_.Notara()->isVisible());
  EXPECT_FALSE(controller_.TrayIcon()->isVisible());
  controller_.Notara()->close();
  EXPECT_EQ(quit.count(), 1);
}

// Every caption of the tray menu, submenus included.
QStringList MenuCaptions(const QMenu& menu) {
  // Walks depth-first, so each submenu's captions follow its own item; separators are skipped.
  QStringList captions;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    captions << action->text();
    if (action->menu()) captions << MenuCaptions(*action->menu());
  }
  return captions;
}

TEST(HelpPageTest, OpensBesideTheProgramIsWellFormedAndCoversTheTrayMenu) {
  test::TRecordingSystemActions actions;
  test::TScriptedPrompts prompts;
  // The real build folder, so the page checked below is the one the build put beside the program.
  const QString programDir = QStringLiteral(PIXTREL_BIN_DIR);
  TZelvikController controller(actions, prompts, programDir, FixedNow);
  test::FindMenuAction(controller.TrayMenu()->actions(), {"Помощь"})->trigger();
  // fromLocalFile yields the same file-URL form the controller logs.
  const QUrl expected = QUrl::fromLocalFile(programDir + QStringLiteral("/h_zelvik.html"));
  ASSERT_EQ(actions.calls, QStringList{"OpenUrl " + expected.toString()});

  QFile page(expected.toLocalFile());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << "the build puts the help page beside Zelvik";
  const QString text = QString::fromUtf8(page.readAll());
  // Every caption, submenus included, must appear somewhere in the page text.
  for (const QString& caption : MenuCaptions(*controller.TrayMenu()))
    EXPECT_TRUE(text.contains(caption)) << "the help page does not explain " << caption.toStdString();
  for (const char* topic : {"Notara", "ZELVIK_DRY_RUN", "Esc", "Сохранить как PNG", "Сохранить как JPEG"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;

  QProcess xmllint;
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), page.fileName()});
  // A missing xmllint skips only this last check; the content checks above have already run.
  if (!xmllint.waitForStarted()) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  ASSERT_TRUE(xmllint.waitForFinished(30000));
  EXPECT_EQ(xmllint.exitCode(), 0);
  // Checked as well as the exit code, so any message xmllint prints counts as a failure.
  EXPECT_EQ(xmllint.readAllStandardError(), QByteArray()) << "xmllint finds the page malformed";
}

TEST_F(ControllerTest, PlaceholderAddressesSaySoInTheirTooltips) {
  QAction* linksMenu = NotaraItem({"Ссылки"});
  ASSERT_NE(linksMenu, nullptr);
  // The links menu must show tooltips, or the placeholder marks would never be seen.
  EXPECT_TRUE(linksMenu->menu()->toolTipsVisible());
  int placeholders = 0;
  for (const LinkEntry& link : NotaraLinks()) {
    const QString tip = NotaraItem({"Ссылки", link.caption})->toolTip();
    EXPECT_TRUE(tip.startsWith(link.url.toString())) << tip.toStdString();
    // A link counts as a placeholder by the ending of its host, and its tooltip must contain the
    // marker word exactly then.
    const bool placeholder = link.url.host().endsWith(QStringLiteral(".example.org"));
    // The bool adds as 0 or 1.
    placeholders += placeholder;
    EXPECT_EQ(tip.contains(QStringLiteral("заглушка")), placeholder) << tip.toStdString();
  }
  EXPECT_EQ(placeholders, 3) << "only the search engine's address is real";
}

// Zelvik has no site of its own: no stand-in address in Notara's title, the about box or the menus.
TEST_F(ControllerTest, NoStandInSiteInTitleAboutBoxOrMenus) {
  EXPECT_EQ(controller_.Notara()->windowTitle(), QStringLiteral("Notara"));
  QStringList texts;
  for (const QLabel* label : controller_.AboutBox()->findChildren<QLabel*>())
    texts << label->text() << label->toolTip();
  texts << MenuCaptions(*controller_.TrayMenu());
  // Only submenus are gathered: the menu bar's own entries are not passed to MenuCaptions.
  for (QAction* action : controller_.Notara()->MainMenu()->actions())
    if (action->menu()) texts << MenuCaptions(*action->menu());
  // Proves the texts were really gathered, so the loop below cannot pass over an empty list.
  EXPECT_TRUE(texts.contains(QStringLiteral("Скриншот")));
  for (const QString& text : texts) {
    // Case-insensitive, so no spelling of the program's name followed by a dot slips through; no
    // HTML link either.
    EXPECT_FALSE(text.contains(QStringLiteral("zelvik."), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<a "))) << text.toStdString();
  }
}

QImage Pattern() {
  // Red and green are x and y modulo 256 and blue is their product modulo 256, e.g. (100, 100)
  // gives (100, 100, 16), so neighbouring pixels always differ and a crop shifted by one pixel
  // fails the comparison.
  QImage screen(640, 480, QImage::Format_RGB888);
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) screen.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
  return screen;
}

TEST_F(ControllerTest, CaptureSavesTheFrameRectangleAsPng) {
  QTemporaryDir dir;
  actions_.screen = Pattern();
  const QString path = dir.filePath(QStringLiteral("shot.png"));
  Capture(ScreenshotFormat::Png, path);
  // The grab uses the frame's default rectangle, 100,100 with 300x200, and the sound comes from
  // kProgramDir.
  EXPECT_EQ(actions_.calls, (QStringList{"GrabScreen 100,100 300x200", "PlaySound /opt/zelvik/switch.wav"}));
  ASSERT_EQ(prompts_.askedSaves.size(), 1);
  EXPECT_EQ(prompts_.askedSaves[0].defaultName, QStringLiteral("PNG_Screen"));
  EXPECT_EQ(prompts_.askedSaves[0].defaultSuffix, QStringLiteral("png"));
  EXPECT_TRUE(prompts_.askedSaves[0].confirmOverwrite);
  const QImage saved(path, "png");
  ASSERT_FALSE(saved.isNull());
  // PNG is lossless, so the saved file must match the same rectangle cut from a fresh pattern in
  // every pixel.
  EXPECT_EQ(test::CountDifferentPixels(saved, Pattern().copy(100, 100, 300, 200)), 0);
  EXPECT_FALSE(controller_.CaptureFrame()->isVisible());
}

TEST_F(ControllerTest, CaptureSavesJpegAtQuality70) {
  QTemporaryDir dir;
  actions_.screen = Pattern();
  const QString path = dir.filePath(QStringLiteral("shot.jpg"));
  Capture(ScreenshotFormat::Jpeg, path);
  EXPECT_EQ(prompts_.askedSaves.value(0).defaultName, QStringLiteral("JPG_Screen"));
  QImageReader reader(path);
  // QImageReader detects the format from the file's content, not from its name.
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  EXPECT_EQ(reader.size(), QSize(300, 200));
  // ImageMagick's %Q reports the quality it estimates from the file's quantisation tables.
  const test::ToolResult quality =
      test::RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%Q"), path});
  if (!quality.ran) GTEST_SKIP() << "ImageMagick is not installed";
  EXPECT_EQ(quality.output.trimmed(), QByteArray("70"));
}

TEST_F(ControllerTest, CancellingTheSaveWritesNothingAndHidesTheFrame) {
  QTemporaryDir dir;
  actions_.screen = Pattern();
  // An empty answer is how the prompts report a cancelled save dialog.
  Capture(ScreenshotFormat::Png, QString());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(prompts_.errors.isEmpty());
  EXPECT_FALSE(controller_.CaptureFrame()->isVisible());
  // The sound is still logged although nothing was saved.
  EXPECT_TRUE(actions_.calls.contains(QStringLiteral("PlaySound /opt/zelvik/switch.wav")));
}

TEST_F(ControllerTest, AFailedWriteIsReportedAndLeavesNoFile) {
  QTemporaryDir dir;
  actions_.screen = Pattern();
  // The subfolder does not exist, so the write fails: the controller must report one error and
  // create no file.
  const QString path = dir.filePath(QStringLiteral("missing/shot.png"));
  Capture(ScreenshotFormat::Png, path);
  EXPECT_EQ(prompts_.errors.size(), 1);
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace zelvik
