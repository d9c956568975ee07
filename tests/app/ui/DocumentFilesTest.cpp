// Saving and closing document windows, offscreen: the close query with scripted answers, and
// Save (Ctrl+S) of the active window.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ScriptedAnswers.h"
#include "UiTestHelpers.h"
#include "app/document/UndoList.h"
#include "app/ui/dialogs/MessageForm.h"
#include "app/ui/document/ClipboardCommands.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/Startup.h"
#include "processing/filters/InvertBitmap.h"

namespace pixtrel {
namespace {

using testing::TestData;
using testing::TScriptedAnswers;
using testing::WaitUntil;

// Each test builds its own forms; the temporary folder holds the BMP copies that they open and
// save.
class DocumentFilesTest : public ::testing::Test {
protected:
  // A main window with three windows on copies of one BMP, each with a changed image.
  std::unique_ptr<TMainForm> StartWithThreeChangedWindows() {
    auto form = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine({}), dir_.path() + "/");
    form->show();
    // The wait is for StartupDone, before any file is opened.
    EXPECT_TRUE(WaitUntil([&] { return form->StartupDone(); }));
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
      const QString path = dir_.path() + "/" + name;
      // QFile::copy does not overwrite an existing file, so a test that calls this more than once
      // must first remove the copies.
      EXPECT_TRUE(QFile::copy(TestData("colour.bmp"), path));
      form->OpenFile(path);
    }
    for (TPlainImageWindow* window : Windows(*form)) {
      // Each image is inverted at full strength and then marked changed, so each of the three
      // windows counts as unsaved.
      InvertBitmap(window->Document().Image(), 1.0);
      window->Document().MarkChanged();
    }
    return form;
  }
  // Hidden sub windows are left out, so the count covers only the windows still shown.
  static QList<TPlainImageWindow*> Windows(const TMainForm& form) {
    QList<TPlainImageWindow*> windows;
    for (QMdiSubWindow* sub : form.Workspace()->subWindowList())
      if (auto* window = qobject_cast<TPlainImageWindow*>(sub->widget()); window && !sub->isHidden()) windows << window;
    return windows;
  }
  QByteArray FileBytes(const char* name) const {
    QFile file(dir_.path() + "/" + name);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

// "N&o to All" asks once and closes everything unsaved. "Cancel" asks once and keeps the app and
// its three windows. "&No" and "&Yes" are asked once per window, and only "&Yes" writes a.bmp.
TEST_F(DocumentFilesTest, CloseQueryAnswers) {
  struct TCase {
    const char* answer;
    int questions;  // how many windows asked
    bool appOpen;   // the main window stayed
    int windowsLeft;
    bool firstSaved;  // a.bmp holds the changed image afterwards
  };
  const TCase cases[] = {
      {"N&o to All", 1, false, 0, false},
      {"Cancel", 1, true, 3, false},
      {"&No", 3, false, 0, false},
      {"&Yes", 3, false, 0, true},
  };
  QFile original(TestData("colour.bmp"));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // The source's bytes are read once here, to tell after each case whether a.bmp was overwritten.
  const QByteArray originalBytes = original.readAll();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.answer);
    // The previous case's copies are removed first, because the copy in
    // StartWithThreeChangedWindows would fail on an existing file.
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) QFile::remove(dir_.path() + "/" + name);
    auto form = StartWithThreeChangedWindows();
    // The button to press is given by its text. Count() reports how many questions were answered.
    TScriptedAnswers answers(c.answer);
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.Count(), c.questions);
    EXPECT_EQ(form->isVisible(), c.appOpen);
    EXPECT_EQ(Windows(*form).size(), c.windowsLeft);
    // a.bmp differs from the source only when the inverted image was saved over it.
    EXPECT_EQ(FileBytes("a.bmp") != originalBytes, c.firstSaved);
  }
}

TEST_F(DocumentFilesTest, SaveWritesTheActiveWindowOverItsFile) {
  auto form = StartWithThreeChangedWindows();
  TPlainImageWindow* window = Windows(*form).last();
  // The last sub window, on c.bmp, is made active explicitly before saving.
  form->Workspace()->setActiveSubWindow(form->Workspace()->subWindowList().last());
  const QImage changed = window->Image();
  auto* save = form->findChild<QAction*>("FileSaveItem");
  ASSERT_NE(save, nullptr);
  // Save uses the platform's standard Save key, and Save as uses Ctrl+Shift+S.
  EXPECT_EQ(save->shortcut(), QKeySequence(QKeySequence::Save));
  EXPECT_EQ(form->findChild<QAction*>("FileSaveAsItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  save->trigger();
  EXPECT_EQ(window->Document().ChangeCount(), 0);
  // c.bmp is read back and converted to the window image's format, so the comparison is of pixels
  // only.
  EXPECT_EQ(QImage(dir_.path() + "/c.bmp").convertToFormat(changed.format()), changed);
  // a.bmp keeps the source bytes while c.bmp now holds the inverted image.
  EXPECT_NE(FileBytes("a.bmp"), FileBytes("c.bmp"));  // only the active window was saved
  TScriptedAnswers answers("&No");
  form->close();
  EXPECT_EQ(answers.Count(), 2);  // the saved window no longer asks
}

TEST_F(DocumentFilesTest, ReloadAsksBeforeItDropsChangesAndCanBeUndone) {
  auto form = StartWithThreeChangedWindows();
  form->Workspace()->setActiveSubWindow(form->Workspace()->subWindowList().first());
  TPlainImageWindow* window = Windows(*form).first();
  const QImage changed = window->Image();
  QAction* reload = form->findChild<QAction*>("FileReloadItem");
  ASSERT_NE(reload, nullptr);
  EXPECT_EQ(reload->shortcut(), QKeySequence(Qt::Key_F5));
  {
    // Answering "&No" asks once and keeps the changed image.
    TScriptedAnswers answers("&No");
    reload->trigger();
    EXPECT_EQ(answers.Count(), 1);
    EXPECT_EQ(window->Image(), changed);
  }
  {
    // Answering "&Yes" replaces the image with the file's pixels and resets the change count to 0.
    TScriptedAnswers answers("&Yes");
    reload->trigger();
    EXPECT_EQ(window->Image(), QImage(TestData("colour.bmp")).convertToFormat(changed.format()));
    EXPECT_EQ(window->Document().ChangeCount(), 0);
  }
  // The reload goes on the undo list, so Undo brings the inverted image back.
  form->findChild<QAction*>("EditUndoItem")->trigger();
  EXPECT_EQ(window->Image(), changed);
  // Closing with three changed windows is answered "N&o to All", so nothing is written.
  TScriptedAnswers answers("N&o to All");
  form->close();
}

TEST_F(DocumentFilesTest, SavingAPastedImageAsksForANameAndShowsItsFacts) {
  auto form = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine({}), dir_.path() + "/");
  form->show();
  ASSERT_TRUE(WaitUntil([&] { return form->StartupDone(); }));
  const TScriptedAnswers errors("");  // no message box is expected: one would fail the test, not hang it
  TUndoList list;
  // The 300 x 170 Bgr24 image is filled with (30, 60, 90) and copied to the clipboard from a
  // stand-alone document and undo list, so Paste opens it as the form's only window.
  TLinearBitmap image(300, 170, TPixelFormat::Bgr24);
  image.FillColor(MakeColor(30, 60, 90));
  TImageDocument source(list, image, "source");
  CopyToClipboard(source, *QApplication::clipboard());
  form->findChild<QAction*>("EditPasteItem")->trigger();
  ASSERT_EQ(Windows(*form).size(), 1);
  TPlainImageWindow* window = Windows(*form).first();

  const QString target = dir_.path() + "/pasted.bmp";
  QString panel;
  // The callback runs on the next modal widget, here the Save as file dialog, and captures the
  // save panel's text if the label exists.
  testing::WhenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    if (auto* label = dialog->findChild<QLabel*>("SavePanelText")) panel = label->text();
    // Typed into the name field: the dialog's folder model fills in the background, and a
    // selectFile made meanwhile can be replaced by what the model completes.
    auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nameEdit, nullptr);
    // The full path is typed, so the folder the dialog is showing does not matter.
    nameEdit->setText(target);
    static_cast<QDialog*>(dialog)->accept();  // through the file dialog's own checks
  });
  form->findChild<QAction*>("FileSaveItem")->trigger();  // no file yet: Save goes through Save as
  // 300 x 170 = 51000 pixels, shown as 0.05 Mp. At 24 bit that is 51000 x 3 = 153000 bytes, and
  // 153000 / 1024 = 149.4, shown as 149 kb.
  EXPECT_EQ(panel, "Dimensions: 300 x 170\n0.05 Mp\n\nPixel format: 24 bit\n\nUncompressed size: 149 kb");
  EXPECT_TRUE(window->Document().LoadedFromFile());
  EXPECT_EQ(window->Document().ChangeCount(), 0);
  EXPECT_EQ(window->FilePath(), target);
  EXPECT_TRUE(window->windowTitle().startsWith("pasted.bmp"));
  // After the save, the image_path setting holds the target's folder with a trailing slash.
  EXPECT_EQ(form->Settings().image_path, (dir_.path() + "/").toStdString());
  // The saved file's bottom-right pixel, (299, 169), must still be the fill colour.
  EXPECT_EQ(QImage(target).pixel(299, 169), qRgb(30, 60, 90));
  EXPECT_EQ(errors.Count(), 0) << errors.LastText().toStdString();
}

}  // namespace
}  // namespace pixtrel
