// The main window's start-up and file handling, offscreen: settings read and written, the open
// filter from the loader registry, command-line, dropped and handed-over files opened, and the
// recent-file menu kept in step with its list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>
#include <atomic>
#include <thread>

#include "UiTestHelpers.h"
#include "app/settings/ProgramSetupIni.h"
#include "app/shell/HandOverMessage.h"
#include "app/ui/dialogs/MessageForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/formats/OpenPictureDialog.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/MainMenus.h"
#include "app/ui/shell/MenuSearchForm.h"
#include "app/ui/shell/SingleInstance.h"
#include "app/ui/shell/Startup.h"

namespace pixtrel {
namespace {

using testing::TestData;
using testing::WaitUntil;
using testing::WhenModalShown;

class MainFormTest : public ::testing::Test {
protected:
  void SetUp() override { folder_ = dir_.path() + "/"; }
  void TearDown() override { SetProgramSetup(nullptr); }

  void WriteIni(const QString& text) {
    QFile file(folder_ + "Pixtrel.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  QString ReadIni() {
    QFile file(folder_ + "Pixtrel.ini");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
  }
  // A main window started with the given arguments, shown, with its start-up finished.
  std::unique_ptr<TMainForm> Start(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& a : arguments) args.push_back(a.toStdString());
    auto form = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine(args), folder_);
    form->show();
    EXPECT_TRUE(WaitUntil([&] { return form->OpenFilter().size() > 0; }));
    return form;
  }
  static QStringList WindowTitles(const TMainForm& form) {
    QStringList titles;
    for (QMdiSubWindow* sub : form.Workspace()->subWindowList()) titles << sub->widget()->windowTitle();
    return titles;
  }
  static QStringList RecentCaptions(const TMainForm& form) {
    QStringList captions;
    for (QAction* action : form.RecentFileActions()) captions << action->text();
    return captions;
  }

  QTemporaryDir dir_;
  QString folder_;
};

TEST_F(MainFormTest, StartUpReadsSettingsBuildsFilterAndOpensTheCommandLineFile) {
  WriteIni(
      "ImageGamma=1.8\nRedEyeThreshold=999\nRecentFileList=/old/a.bmp|/old/b.bmp|\n"
      "ChildMaximized=0\nColorMapPath=relative/path\n");
  SetProgramSetup(ChooseSettingsStore(folder_));
  ASSERT_STREQ(ProgramSetup()->ClassName(), "TProgramSetupIni");
  const QString image = TestData("colour.bmp");
  {
    auto form = Start({image});
    EXPECT_DOUBLE_EQ(form->Settings().image_gamma, 1.8);
    EXPECT_EQ(form->Settings().red_eye_threshold, 24);  // out of range: the default
    EXPECT_EQ(form->Settings().color_map_path, folder_.toStdString());
    EXPECT_TRUE(form->OpenFilter().startsWith("All files (*.*)|*.*|All image formats ("));
    EXPECT_TRUE(form->OpenFilter().contains("*.bmp"));
    EXPECT_TRUE(form->OpenFilter().endsWith("Map/matrix (*.map,*.mat,*.txt,*.csv)|*.map;*.mat;*.txt;*.csv|"));
    ASSERT_EQ(WindowTitles(*form), QStringList{"colour.bmp [1:1] 24 bit"});
    auto* window = qobject_cast<TPlainImageWindow*>(form->Workspace()->subWindowList()[0]->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Image().size(), QSize(8, 6));
    EXPECT_EQ(window->Image().pixel(0, 0), qRgb(10, 220, 90));
    EXPECT_EQ(window->Image().pixel(7, 5), qRgb(200, 30, 40));
    EXPECT_EQ(RecentCaptions(*form), (QStringList{"3 colour.bmp", "2 a.bmp", "1 b.bmp"}));
    EXPECT_TRUE(form->isEnabled());
  }
  // Destroying the window wrote its state; the store writes the file when it goes.
  SetProgramSetup(nullptr);
  const QString ini = ReadIni();
  EXPECT_TRUE(ini.contains("RecentFileList=" + image + "|/old/a.bmp|/old/b.bmp|\n")) << ini.toStdString();
  EXPECT_TRUE(ini.contains("PixtrelPath=" + folder_ + "\n"));
  EXPECT_TRUE(ini.contains("ImageGamma=1.8\n"));
}

TEST_F(MainFormTest, SeveralCommandLineFilesOpenInSeveralWindowsInOrder) {
  auto form = Start({TestData("palette.bmp"), TestData("colour.bmp")});
  EXPECT_EQ(WindowTitles(*form), (QStringList{"palette.bmp [1:1] 256 colors", "colour.bmp [1:1] 24 bit"}));
}

// Each new window opens a title bar further right and down, as large as its image (zoomed out
// when the image is larger than the workspace): never squeezed into what the others leave free.
// Cascade lines them up the same way, each as large as its view.
TEST_F(MainFormTest, WindowsOpenAtTheirImageSizeCascadedAndCascadeKeepsThatSize) {
  auto form = Start({});
  form->resize(1000, 800);
  ASSERT_TRUE(WaitUntil([&] { return form->Workspace()->viewport()->width() > 900; }));
  const QSize sizes[] = {{300, 200}, {260, 180}, {220, 160}, {3000, 2000}};
  for (const QSize& size : sizes) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(40, 90, 160));
    const QString path = dir_.path() + QString("/%1x%2.png").arg(size.width()).arg(size.height());
    ASSERT_TRUE(image.save(path));
    form->OpenFile(path);
  }
  const QList<QMdiSubWindow*> subs = form->Workspace()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(subs.size(), 4);
  const QSize area = form->Workspace()->viewport()->size();
  const auto checkPlaces = [&](const char* when) {
    for (qsizetype i = 0; i < subs.size(); ++i) {
      auto* window = qobject_cast<TPlainImageWindow*>(subs[i]->widget());
      const int zoom = i < 3 ? 1 : -4;  // 3000 x 2000 in about 1000 x 750: max(3, 2) + 1
      EXPECT_EQ(window->Zoom(), zoom) << when << " " << i;
      EXPECT_EQ(window->horizontalScrollBar()->maximum(), 0) << when << " " << i << ": squeezed";
      EXPECT_EQ(window->verticalScrollBar()->maximum(), 0) << when << " " << i << ": squeezed";
      EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(subs[i]->geometry())) << when << " " << i;
    }
    // A title bar apart.
    const int step = subs[1]->x() - subs[0]->x();
    EXPECT_GT(step, 8) << when;
    EXPECT_EQ(subs[0]->pos(), QPoint(0, 0)) << when;
    EXPECT_EQ(subs[1]->pos(), QPoint(step, step)) << when;
    EXPECT_EQ(subs[2]->pos(), QPoint(2 * step, 2 * step)) << when;
  };
  checkPlaces("opened");
  for (QMdiSubWindow* sub : subs) sub->setGeometry(500, 400, 130, 90);
  form->findChild<QAction*>("WindowCascadeItem")->trigger();
  checkPlaces("cascaded");
}

TEST_F(MainFormTest, OpenDialogStartsInTheLastFolderElsePicturesElseHome) {
  const QString home = QDir::homePath();
  const QString pictures = home + "/Pictures";
  const QString last = dir_.path() + "/last";
  QDir().mkpath(last);
  const struct {
    QString imagePath;
    bool picturesExist;
    QString expected;
  } cases[] = {
      {last + "/", true, last},
      {"/no/such/folder/", true, pictures},
      {"/no/such/folder/", false, home},
  };
  for (const auto& c : cases) {
    if (c.picturesExist) QDir().mkpath(pictures);
    WriteIni("ImagePath=" + c.imagePath + "\n");
    SetProgramSetup(ChooseSettingsStore(folder_));
    auto form = Start({});
    QString shown;
    WhenModalShown([&](QWidget* modal) {
      // The Open command's dialog is the one with the preview panel.
      if (auto* dialog = qobject_cast<TOpenPictureDialogThread*>(modal)) shown = dialog->directory().absolutePath();
      modal->close();
    });
    form->findChild<QAction*>(menu_names::kFileOpenItem)->trigger();
    EXPECT_EQ(shown, c.expected) << c.imagePath.toStdString();
    form.reset();
    SetProgramSetup(nullptr);
    QDir(pictures).removeRecursively();
  }
}

TEST_F(MainFormTest, ALetterTypedOverTheWindowOpensMenuSearchOverItsMenus) {
  auto form = Start({});
  QTest::keyClick(form.get(), Qt::Key_Space, Qt::NoModifier);
  QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(TMenuSearchForm::Current(), nullptr);
  QTest::keyClick(form.get(), Qt::Key_E, Qt::NoModifier);
  QPointer<TMenuSearchForm> search = TMenuSearchForm::Current();
  ASSERT_TRUE(search);
  EXPECT_EQ(search->SearchEdit()->text(), "e");
  ASSERT_GT(search->List()->topLevelItemCount(), 0);
  EXPECT_EQ(search->List()->topLevelItem(0)->text(0), "Exit");
  delete search;
}

TEST_F(MainFormTest, EmptyIniGivesDefaultsAndIsFilledAtExit) {
  WriteIni("");
  SetProgramSetup(ChooseSettingsStore(folder_));
  {
    auto form = Start({});
    EXPECT_DOUBLE_EQ(form->Settings().image_gamma, 2.2);
    EXPECT_TRUE(form->Settings().fast_image_zoom);
    EXPECT_TRUE(form->findChild<QAction*>(menu_names::kFastZoomItem)->isChecked());
    EXPECT_TRUE(WindowTitles(*form).isEmpty());
  }
  SetProgramSetup(nullptr);
  const QString ini = ReadIni();
  for (const char* key : {"ImageGamma=2.2", "RedEyeThreshold=24", "FastImageZoom=1", "ImagePath=", "ColorMapPath=",
                          "FilterPath=", "PalettePath=", "WindowState=", "ChildMaximized=0"})
    EXPECT_TRUE(ini.contains(key)) << key << " in " << ini.toStdString();
}

TEST_F(MainFormTest, AssociationModeWritesOnlyTheProgramPath) {
  WriteIni("ImageGamma=1.5\nRecentFileList=/a.bmp|\n");
  SetProgramSetup(ChooseSettingsStore(folder_));
  {
    // Only the association dialog shows; cancelled here.
    QString dialog;
    WhenModalShown([&](QWidget* modal) {
      dialog = modal->objectName();
      modal->close();
    });
    auto form = Start({"**"});
    EXPECT_EQ(dialog, "AssociateForm");
    // The store was freed (and saved) at once, so nothing more is written at exit.
    EXPECT_EQ(ProgramSetup(), nullptr);
  }
  EXPECT_EQ(ReadIni(), "ImageGamma=1.5\nRecentFileList=/a.bmp|\nPixtrelPath=" + folder_ + "\n");
}

TEST_F(MainFormTest, UnreadableCommandLineFileShowsTheErrorAndKeepsRunning) {
  SetProgramSetup(std::make_unique<TProgramSetupIni>((folder_ + "Pixtrel.ini").toStdString()));
  QString shown;
  WhenModalShown([&](QWidget* modal) {
    shown = modal->findChild<QLabel*>("MessageText")->text();
    QTest::keyClick(modal, Qt::Key_Return);
  });
  auto form = Start({TestData("broken.bmp")});
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.endsWith("."));
  EXPECT_TRUE(WindowTitles(*form).isEmpty());
  EXPECT_TRUE(form->RecentFiles().Paths().empty());
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(MainFormTest, RecentMenuFollowsTheListAndDropsTheSixthFile) {
  auto form = Start({});
  QTemporaryDir files;
  QStringList paths;
  for (int i = 1; i <= 6; ++i) {
    const QString path = files.path() + QString("/f%1 & co.bmp").arg(i);
    QFile::copy(TestData("colour.bmp"), path);
    paths << path;
  }
  for (int i = 0; i < 5; ++i) form->OpenFile(paths[i]);
  form->OpenFile(paths[2]);  // moves to the front
  EXPECT_EQ(RecentCaptions(*form),
            (QStringList{"5 f3 && co.bmp", "4 f5 && co.bmp", "3 f4 && co.bmp", "2 f2 && co.bmp", "1 f1 && co.bmp"}));
  form->OpenFile(paths[5]);
  EXPECT_EQ(RecentCaptions(*form),
            (QStringList{"5 f6 && co.bmp", "4 f3 && co.bmp", "3 f5 && co.bmp", "2 f4 && co.bmp", "1 f2 && co.bmp"}));
  EXPECT_EQ(form->RecentFileActions()[0]->statusTip(), "Open " + paths[5]);
  // Items of files that have gone are disabled when the File menu opens.
  QFile::remove(paths[4]);
  emit form->FileMenu()->aboutToShow();
  EXPECT_TRUE(form->RecentFileActions()[0]->isEnabled());
  EXPECT_FALSE(form->RecentFileActions()[2]->isEnabled());
  // Choosing an item opens its file.
  const qsizetype before = form->Workspace()->subWindowList().size();
  form->RecentFileActions()[3]->trigger();
  EXPECT_EQ(form->Workspace()->subWindowList().size(), before + 1);
  EXPECT_EQ(RecentCaptions(*form).first(), "5 f4 && co.bmp");
}

// An item without a hint of its own shows its caption without the accelerator marks, and a
// doubled "&" (one shown "&") stays.
TEST_F(MainFormTest, StatusTipsAreTheCaptionsWithTheirAmpersands) {
  auto form = Start({});
  EXPECT_EQ(form->findChild<QAction*>("Command_salt-pepper-noise")->statusTip(), "Salt & pepper noise...");
  EXPECT_EQ(form->findChild<QAction*>(menu_names::kFileOpenItem)->statusTip(), "Open...");
}

TEST_F(MainFormTest, MenusCarryTheAnchorsOtherPartsInsertAt) {
  auto form = Start({});
  for (const char* name :
       {menu_names::kOperationsMenu, menu_names::kFilePrintItem, menu_names::kUseColorProfileItem,
        menu_names::kHelpExpressionEvaluatorItem, menu_names::kTwainSourceMenu, menu_names::kSelectFromImageMenu})
    EXPECT_NE(form->findChild<QAction*>(name), nullptr) << name;
  // Every action got a hint: its caption without the accelerator marker.
  EXPECT_EQ(form->findChild<QAction*>(menu_names::kFileOpenItem)->statusTip(), "Open...");
}

TEST_F(MainFormTest, DroppedFilesOpen) {
  auto form = Start({});
  const QAction* print = form->findChild<QAction*>(menu_names::kFilePrintItem);
  EXPECT_FALSE(print->isEnabled());  // no image window to print yet
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(TestData("colour.bmp")), QUrl::fromLocalFile(TestData("palette.bmp"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  EXPECT_EQ(WindowTitles(*form), (QStringList{"colour.bmp [1:1] 24 bit", "palette.bmp [1:1] 256 colors"}));
  auto* palette = qobject_cast<TPlainImageWindow*>(form->Workspace()->subWindowList()[1]->widget());
  EXPECT_EQ(palette->Image().size(), QSize(5, 4));
  EXPECT_TRUE(print->isEnabled());
}

// Sends raw request bytes to the server from another thread and returns the answer bytes.
QByteArray Exchange(const QString& name, const std::string& request) {
  QByteArray answer;
  bool done = false;
  std::thread client([&] {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(3000)) {
      socket.write(request.data(), static_cast<qint64>(request.size()));
      socket.waitForBytesWritten(3000);
      while (socket.waitForReadyRead(3000)) answer += socket.readAll();
      answer += socket.readAll();
    }
    done = true;
  });
  WaitUntil([&] { return done; }, 10000);
  client.join();
  return answer;
}

TEST_F(MainFormTest, HandOverOpensExistingFilesOnlyAndRefusesBadRequests) {
  QDir::setCurrent(QFileInfo(TestData("colour.bmp")).absolutePath());  // "colour.bmp" exists here
  auto form = Start({});
  THandOverServer server([&](const QStringList& files) { return form->ReceiveHandOver(files); });
  const QString name = dir_.path() + "/instance";
  ASSERT_TRUE(server.Listen(name));
  // A second server on the same name finds the first alive.
  THandOverServer other([](const QStringList&) { return 0; });
  EXPECT_FALSE(other.Listen(name));

  const std::string color = TestData("colour.bmp").toStdString();
  const std::string palette = TestData("palette.bmp").toStdString();
  const struct {
    std::string request;
    int32_t answer;
    int windows;          // document windows after the request
    int errorBoxes;       // errors the running instance shows, after answering
    const char* message;  // the start of the error shown
  } cases[] = {
      {EncodeHandOverRequest({kHandOverFileId, color}), kHandOverAccepted, 1, 0, ""},
      {EncodeHandOverRequest({kHandOverFileListId, EncodeFileList({palette, color})}), kHandOverAccepted, 3, 0, ""},
      {EncodeHandOverRequest({kHandOverFileId, "/no/such/file.bmp"}), kHandOverDeclined, 3, 1,
       "Error opening \"/no/such/file.bmp\" - No such file"},
      {EncodeHandOverRequest({kHandOverFileId, "colour.bmp"}), kHandOverDeclined, 3, 1,
       "Error opening \"colour.bmp\" - not an absolute path"},
      {EncodeHandOverRequest({kHandOverFileListId, color}), kHandOverDeclined, 3, 0, ""},
      // Existing files are accepted before they load: one that then fails to load is reported
      // by this instance, and the good file of the list still opens.
      {EncodeHandOverRequest({kHandOverFileListId, EncodeFileList({TestData("broken.bmp").toStdString(), color})}),
       kHandOverAccepted, 4, 1, "Unsupported file format"},
      // The good file of a list still opens; the refused one is reported and declines.
      {EncodeHandOverRequest({kHandOverFileListId, EncodeFileList({"/no/such/file.bmp", palette})}), kHandOverDeclined,
       5, 1, "Error opening \"/no/such/file.bmp\" - No such file"},
      {EncodeHandOverRequest({kHandOverFileId, "/dev/zero"}), kHandOverDeclined, 5, 1,
       "Error opening \"/dev/zero\" - No such file"},
      {std::string("\1\0\0\0\xff\xff\xff\x7f", 8), kHandOverDeclined, 5, 0, ""},
  };
  for (const auto& c : cases) {
    int boxes = 0;
    QString shown;
    if (c.errorBoxes > 0)
      WhenModalShown([&](QWidget* modal) {
        ++boxes;
        if (auto* label = modal->findChild<QLabel*>("MessageText")) shown = label->text();
        modal->close();
      });
    const QByteArray answer = Exchange(name, c.request);
    EXPECT_EQ(DecodeHandOverAnswer(std::string_view(answer.constData(), answer.size())), c.answer)
        << c.request.substr(8);
    if (c.errorBoxes > 0) {
      EXPECT_TRUE(WaitUntil([&] { return boxes == c.errorBoxes; })) << c.request.substr(8);
      EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.message))) << shown.toStdString();
    }
    EXPECT_TRUE(WaitUntil([&] { return form->Workspace()->subWindowList().size() == c.windows; }))
        << c.request.substr(8) << ": " << form->Workspace()->subWindowList().size() << " windows";
  }
}

// Opening a handed-over file may ask a question, which runs an event loop of its own. The other
// start gets its answer before that (it must not wait for the user, nor may the socket be served
// from inside the question), and a file handed over while the question waits opens after it.
TEST_F(MainFormTest, HandOverAnswersAtOnceAndOpensFilesAfterAQuestionOfTheLoad) {
  auto form = Start({});
  THandOverServer server([&](const QStringList& files) { return form->ReceiveHandOver(files); });
  const QString name = dir_.path() + "/instance";
  ASSERT_TRUE(server.Listen(name));
  std::atomic<bool> answered = false;
  QByteArray answer;
  bool answeredWhileAsking = false;
  QByteArray secondAnswer;
  WhenModalShown([&](QWidget* question) {  // "Merge the alpha channel with the photo?"
    answeredWhileAsking = WaitUntil([&] { return answered.load(); }, 10000);
    secondAnswer = Exchange(name, EncodeHandOverRequest({kHandOverFileId, TestData("colour.bmp").toStdString()}));
    EXPECT_EQ(form->Workspace()->subWindowList().size(), 1) << "opened inside the question";
    auto* box = qobject_cast<TMessageForm*>(question);
    ASSERT_NE(box, nullptr);
    for (QPushButton* button : box->Buttons())
      if (button->text() == "&No") QTest::mouseClick(button, Qt::LeftButton);  // the alpha as an image of its own
  });
  std::thread client([&] {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(3000)) {
      const std::string request = EncodeHandOverRequest({kHandOverFileId, TestData("alpha.png").toStdString()});
      socket.write(request.data(), static_cast<qint64>(request.size()));
      socket.waitForBytesWritten(3000);
      while (answer.size() < 4 && socket.waitForReadyRead(8000)) answer += socket.readAll();
    }
    answered = true;
  });
  EXPECT_TRUE(WaitUntil([&] { return form->Workspace()->subWindowList().size() == 3; }, 20000));
  client.join();
  EXPECT_TRUE(answeredWhileAsking);
  EXPECT_EQ(DecodeHandOverAnswer(std::string_view(answer.constData(), answer.size())), kHandOverAccepted);
  EXPECT_EQ(DecodeHandOverAnswer(std::string_view(secondAnswer.constData(), secondAnswer.size())), kHandOverAccepted);
  EXPECT_EQ(WindowTitles(*form),
            (QStringList{"alpha.png [1:1] 24 bit", "alpha Alpha channel [1:1] Grayscale", "colour.bmp [1:1] 24 bit"}));
}

TEST_F(MainFormTest, StaleSocketFileIsReplaced) {
  const QString name = dir_.path() + "/stale";
  QFile stale(name);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  THandOverServer server([](const QStringList&) { return 0; });
  EXPECT_TRUE(server.Listen(name));
}

}  // namespace
}  // namespace pixtrel
