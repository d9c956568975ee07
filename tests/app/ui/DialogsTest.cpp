// The common dialogs: message-dialog button sets with their default and cancel buttons, the
// error handler's choices, the text prompt, and form translation through ancestor classes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fstream>

#include "UiTestHelpers.h"
#include "app/settings/ProgramSetupIni.h"
#include "app/translation/TranslationTools.h"
#include "app/ui/dialogs/InputText.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/dialogs/MessageForm.h"
#include "app/ui/dialogs/StyleForm.h"
#include "app/ui/formats/FileDialogs.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/LanguageSelectorForm.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/MainMenus.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/ShellServices.h"
#include "base/Exceptions.h"

namespace pixtrel {
namespace {

using testing::WhenModalShown;

// How each case closes the message form: Return, Escape, or a mouse click on one button.
enum class Press { Enter, Escape, Click };

// set is the button set passed to MessageDialog, captions the button texts expected in order,
// click_index the button clicked (used only with Press::Click), and expected the result code that
// MessageDialog must return.
struct ButtonCase {
  uint16_t set;
  QStringList captions;
  Press press;
  int click_index;
  int expected;
};

TEST(MessageDialogTest, ButtonSetsDefaultsAndCancels) {
  // Enter picks the first button in each set. Escape picks OK when OK is the only button, No in
  // the Yes/No set and Cancel when a Cancel button is present.
  const ButtonCase cases[] = {
      {32, {"OK"}, Press::Enter, -1, mrOk},
      {32, {"OK"}, Press::Escape, -1, mrOk},
      {3, {"&Yes", "&No"}, Press::Enter, -1, mrYes},
      {3, {"&Yes", "&No"}, Press::Escape, -1, mrNo},
      {3, {"&Yes", "&No"}, Press::Click, 1, mrNo},
      {523, {"&Yes", "&No", "N&o to All", "Cancel"}, Press::Enter, -1, mrYes},
      {523, {"&Yes", "&No", "N&o to All", "Cancel"}, Press::Escape, -1, mrCancel},
      {523, {"&Yes", "&No", "N&o to All", "Cancel"}, Press::Click, 2, mrNoToAll},
  };
  for (const ButtonCase& c : cases) {
    QStringList seen;
    // The handler runs on the modal form while MessageDialog waits, records the captions and then
    // closes the form in the way the case asks for.
    WhenModalShown([&](QWidget* modal) {
      auto* form = qobject_cast<TMessageForm*>(modal);
      ASSERT_NE(form, nullptr);
      for (QPushButton* button : form->Buttons()) seen << button->text();
      if (c.press == Press::Click)
        QTest::mouseClick(form->Buttons()[static_cast<size_t>(c.click_index)], Qt::LeftButton);
      else
        QTest::keyClick(form, c.press == Press::Enter ? Qt::Key_Return : Qt::Key_Escape);
    });
    // Each case arms a new handler before the call, because every call opens its own modal form.
    const int result = MessageDialog("Save changes?", TMessageType::Confirmation, c.set);
    EXPECT_EQ(seen, c.captions) << c.set;
    // The set and the press kind are streamed so that a failure names its case.
    EXPECT_EQ(result, c.expected) << c.set << " press " << static_cast<int>(c.press);
  }
}

TEST(MessageDialogTest, CustomCaptionsReturnOneBasedIndex) {
  WhenModalShown(
      [](QWidget* modal) { QTest::mouseClick(qobject_cast<TMessageForm*>(modal)->Buttons()[1], Qt::LeftButton); });
  // With custom captions the result is one-based: a click on button 1, "Two", returns 2.
  EXPECT_EQ(MessageDialogCustom("Which?", TMessageType::Custom, {"One", "Two", "Three"}, 0, 2), 2);
  WhenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  // Escape returns 3, the position of the third caption.
  EXPECT_EQ(MessageDialogCustom("Which?", TMessageType::Custom, {"One", "Two", "Three"}, 0, 2), 3);
}

// Stands in for the shell services: it keeps every URL instead of opening it and counts
// termination requests instead of ending the process. open_succeeds sets what OpenUrl reports, so
// a failed mail can be played out.
class RecordingServices : public TShellServices {
public:
  bool OpenUrl(const QUrl& url) override {
    urls << url;
    return open_succeeds;
  }
  void TerminateApplication() override { ++terminations; }
  QList<QUrl> urls;
  int terminations = 0;
  bool open_succeeds = true;
};

class ErrorHandlerTest : public ::testing::Test {
protected:
  // SetShellServices returns the services that were installed, and TearDown puts them back so that
  // later tests do not keep this recorder.
  void SetUp() override { previous_ = SetShellServices(&services_); }
  void TearDown() override { SetShellServices(previous_); }
  // Shows error, records the dialog's button captions and text, presses button index.
  QStringList ShowAndPress(std::exception_ptr error, int index, QString* text = nullptr) {
    QStringList captions;
    WhenModalShown([&](QWidget* modal) {
      auto* form = qobject_cast<TMessageForm*>(modal);
      ASSERT_NE(form, nullptr);
      for (QPushButton* button : form->Buttons()) captions << button->text();
      // The message text is read from the label named "MessageText", and only when the caller
      // asked for it.
      if (text) *text = form->findChild<QLabel*>("MessageText")->text();
      QTest::mouseClick(form->Buttons()[static_cast<size_t>(index)], Qt::LeftButton);
    });
    ShowException(error, "TMainForm");
    return captions;
  }
  RecordingServices services_;
  TShellServices* previous_ = nullptr;
};

// A plain error gets only an OK button, its text ends with an added full stop, and no URL is
// opened.
TEST_F(ErrorHandlerTest, PlainErrorsShowOnlyOk) {
  QString text;
  const auto captions =
      ShowAndPress(std::make_exception_ptr(EUnsupportedFileFormat("Unsupported file format: XYZ")), 0, &text);
  EXPECT_EQ(captions, QStringList{"OK"});
  EXPECT_EQ(text, "Unsupported file format: XYZ.");
  EXPECT_TRUE(services_.urls.isEmpty());
}

// A division-by-zero error offers three buttons. Button 1 opens a mailto URL whose decoded text
// holds the message with its full stop, button 2 asks once for termination, and button 0 does
// neither.
TEST_F(ErrorHandlerTest, SevereErrorsOfferBugReportAndTermination) {
  const auto error = std::make_exception_ptr(EZeroDivide("Floating point division by zero"));
  EXPECT_EQ(ShowAndPress(error, 1), (QStringList{"OK", "Send bug report", "Terminate application"}));
  ASSERT_EQ(services_.urls.size(), 1);
  EXPECT_EQ(services_.urls[0].scheme(), "mailto");
  EXPECT_TRUE(QUrl::fromPercentEncoding(services_.urls[0].toEncoded()).contains("Floating point division by zero."));
  EXPECT_EQ(services_.terminations, 0);
  ShowAndPress(error, 2);
  EXPECT_EQ(services_.terminations, 1);
  ShowAndPress(error, 0);
  EXPECT_EQ(services_.terminations, 1);
}

TEST_F(ErrorHandlerTest, MailFailureIsReportedAndAbortIsSilent) {
  services_.open_succeeds = false;
  QString secondText;
  // The inner handler is armed from inside the first one, so it catches the second modal form that
  // appears when the mail cannot be opened.
  WhenModalShown([&](QWidget* modal) {
    QTest::mouseClick(qobject_cast<TMessageForm*>(modal)->Buttons()[1], Qt::LeftButton);
    WhenModalShown([&](QWidget* next) {
      secondText = next->findChild<QLabel*>("MessageText")->text();
      QTest::keyClick(next, Qt::Key_Return);
    });
  });
  ShowException(std::make_exception_ptr(EListError("List index out of bounds (3)")));
  EXPECT_EQ(secondText, "Error while trying to send e-mail");
  // EAbort shows nothing: no modal dialog may appear (it would block this call).
  ShowException(std::make_exception_ptr(EAbort()));
}

TEST_F(ErrorHandlerTest, ExceptionReachingTheEventLoopIsShownAndTheLoopGoesOn) {
  QString text;
  WhenModalShown([&](QWidget* modal) {
    text = modal->findChild<QLabel*>("MessageText")->text();
    QTest::keyClick(modal, Qt::Key_Return);
  });
  bool after = false;
  // The exception is thrown from a timer callback, so it reaches the event loop, which shows it.
  // The second timer fires only if the loop keeps running afterwards, and WaitUntil processes
  // events until then.
  QTimer::singleShot(0, [] { throw EInOutError("Read less than expected"); });
  QTimer::singleShot(50, [&] { after = true; });
  EXPECT_TRUE(testing::WaitUntil([&] { return after; }));
  EXPECT_EQ(text, "Read less than expected.");
}

TEST(FileDialogTest, SaveStartsInTheFolderWithNameAndMatchingFilter) {
  QTemporaryDir dir;
  const QString filter = "Windows bitmap (*.bmp)|*.bmp|PNG image (*.png)|*.png|";
  // A filter string alternates description and pattern separated by '|', and the trailing '|' adds
  // no empty entry.
  EXPECT_EQ(ToNameFilters(filter), (QStringList{"Windows bitmap (*.bmp)", "PNG image (*.png)"}));
  // Commas in a description and semicolons in the patterns become spaces, and a description
  // without parentheses gets its patterns appended: "Known" becomes "Known (*.bmp *.png)".
  EXPECT_EQ(ToNameFilters("Map/matrix (*.map,*.mat)|*.map;*.mat|Known|*.bmp;*.png|"),
            (QStringList{"Map/matrix (*.map *.mat)", "Known (*.bmp *.png)"}));
  QString folder, name, chosenFilter;
  // The handler records the dialog's folder, its chosen filter and the name in its edit field,
  // then presses Return to accept them as they are.
  WhenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    folder = dialog->directory().absolutePath();
    chosenFilter = dialog->selectedNameFilter();
    name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
    QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
  });
  QString path = dir.path() + "/photo.png";
  ASSERT_TRUE(SaveFileDialog(path, filter));
  EXPECT_EQ(folder, dir.path());
  // The dialog opens in the path's folder, with the name shown without its extension and the
  // filter entry preselected by the .png extension.
  EXPECT_EQ(name, "photo");
  EXPECT_EQ(chosenFilter, "PNG image (*.png)");
  EXPECT_EQ(path, dir.path() + "/photo.png");  // the preselected entry gives the extension
}

TEST(FileDialogTest, SaveWritesTheExtensionOfTheChosenFilterEntry) {
  QTemporaryDir dir;
  const QString filter = "JPEG (*.jpg)|*.jpg;*.jpeg|Portable Network Graphics (*.png)|*.png|";
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {{"shot", "shot.png"}, {"shot.jpeg", "shot.jpeg"}, {"shot.v2", "shot.v2.png"}};
  for (const auto& c : cases) {
    WhenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      ASSERT_NE(types, nullptr);
      // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
      // signal is emitted by hand for the dialog to switch its entry.
      types->setCurrentIndex(1);  // as a user picks it
      emit types->activated(1);
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      testing::Type(name, c.typed);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QString path = dir.path() + "/photo.jpg";  // the JPEG entry is preselected
    ASSERT_TRUE(SaveFileDialog(path, filter));
    EXPECT_EQ(path, dir.path() + "/" + c.written) << c.typed;
  }
}

TEST(InputTextTest, AcceptReturnsTheTextAndCancelKeepsTheValue) {
  QString value = "old";
  QStringList changes;
  // selectAll makes the typing replace "old" instead of adding to it.
  WhenModalShown([](QWidget* modal) {
    auto* edit = modal->findChild<QLineEdit*>("ValueEdit");
    edit->selectAll();
    QTest::keyClicks(edit, "new");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  // The callback hears each edit, so its last call must carry the accepted text.
  EXPECT_TRUE(InputText("Name", "Enter:", value, false, [&](const QString& t) { changes << t; }));
  EXPECT_EQ(value, "new");
  EXPECT_EQ(changes.last(), "new");
  // Escape after typing cancels: InputText returns false and the value keeps what the first prompt
  // stored.
  WhenModalShown([](QWidget* modal) {
    QTest::keyClicks(modal->findChild<QLineEdit*>("ValueEdit"), "zzz");
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  EXPECT_FALSE(InputText("Name", "Enter:", value));
  EXPECT_EQ(value, "new");
}

}  // namespace

// Forms of two generations, to translate by the ancestor's keys.
class TBaseTestForm : public TStyleForm {
  Q_OBJECT
public:
  // The label's object name, "GreetingLabel", is the name that the translation keys refer to.
  TBaseTestForm() {
    setWindowTitle("Base title");
    auto* label = new QLabel("Greeting", this);
    label->setObjectName("GreetingLabel");
  }
};

// Q_OBJECT in both classes gives each one its own meta-object, so FormClassChain can list the
// derived class, the base class and TStyleForm. The moc include at the end of the file supplies
// that code.
class TDerivedTestForm : public TBaseTestForm {
  Q_OBJECT
public:
  TDerivedTestForm() {
    auto* button = new QPushButton("Apply", this);
    button->setObjectName("ApplyButton");
    button->setToolTip("Apply now");
  }
};

namespace {

TEST(TranslateFormTest, KeysOfTheClassAndItsAncestorsApply) {
  QTemporaryDir dir;
  const std::string language = (dir.path() + "/0407_German.lrs.txt").toStdString();
  // Each line holds the source text, a tab, the translation, a tab and the key "Class:
  // ObjectName.property". The empty translation of "Apply now" leaves the tooltip in English.
  std::ofstream(language) << "Base title\tBasistitel\tTBaseTestForm: BaseTestForm.windowTitle\n"
                             "Greeting\tHallo\tTBaseTestForm: GreetingLabel.text\n"
                             "Apply\tAnwenden\tTDerivedTestForm: ApplyButton.text\n"
                             "Apply now\t\tTDerivedTestForm: ApplyButton.toolTip\n";
  ActivateTranslation(language, "");
  TDerivedTestForm form;
  EXPECT_EQ(FormClassChain(&form), (std::vector<std::string>{"TDerivedTestForm", "TBaseTestForm", "TStyleForm"}));
  // The checks come after show(), when the form has been translated, and the derived form also
  // takes the entries keyed to TBaseTestForm.
  form.show();
  EXPECT_EQ(form.windowTitle(), "Basistitel");
  EXPECT_EQ(form.findChild<QLabel*>("GreetingLabel")->text(), "Hallo");
  EXPECT_EQ(form.findChild<QPushButton*>("ApplyButton")->text(), "Anwenden");
  EXPECT_EQ(form.findChild<QPushButton*>("ApplyButton")->toolTip(), "Apply now");
  // A base form does not pick up its descendant's entries.
  TBaseTestForm base;
  auto* apply = new QPushButton("Apply", &base);
  apply->setObjectName("ApplyButton");
  base.show();
  // The base class's chain does not include TDerivedTestForm, so a button with the same object
  // name keeps "Apply".
  EXPECT_EQ(apply->text(), "Apply");
  DeactivateTranslation();
}

TEST(TranslateFormTest, MainWindowMenuCaptions) {
  QTemporaryDir dir;
  const std::string language = (dir.path() + "/0407_German.lrs.txt").toStdString();
  // Actions are found by their names from menu_names, and the empty translation of "E&xit" keeps
  // the English caption.
  std::ofstream(language) << "&Open...\t&Öffnen...\tTMainForm: FileOpenItem.text\n"
                             "E&xit\t\tTMainForm: FileExitItem.text\n";
  ActivateTranslation(language, "");
  TMainForm form(nullptr, TCommandLine{}, dir.path() + "/");
  EXPECT_EQ(form.findChild<QAction*>(menu_names::kFileOpenItem)->text(), "&Öffnen...");
  EXPECT_EQ(form.findChild<QAction*>(menu_names::kFileExitItem)->text(), "E&xit");
  DeactivateTranslation();
}

// Every caption of the main window's menus, through all submenus, with the action's name.
QStringList MenuCaptions(const QList<QAction*>& actions, QStringList captions = {}) {
  // Walks the menus depth first, skipping separators. The list passed in is extended and returned,
  // so each submenu's captions follow its own entry.
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    captions << action->objectName() + ": " + action->text();
    if (action->menu() != nullptr) captions = MenuCaptions(action->menu()->actions(), captions);
  }
  return captions;
}

bool HasCyrillic(const QString& text) {
  // U+0400 to U+04FF is the Unicode Cyrillic block.
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

// The shipped Russian file, as the program finds it beside itself in the build tree, turns every
// menu caption Russian; without it they are English again.
TEST(TranslateFormTest, EveryMenuCaptionSwitchesWithTheLanguage) {
  QTemporaryDir dir;
  // PIXTREL_BIN_DIR points at the build output, where the shipped Russian file sits beside the
  // program.
  const QString russian = QString::fromUtf8(PIXTREL_BIN_DIR) + "/0419_Russian.lrs.txt";
  ASSERT_TRUE(QFileInfo::exists(russian));
  ActivateTranslation(FromQt(russian), "");
  {
    TMainForm form(nullptr, TCommandLine{}, dir.path() + "/");
    EXPECT_EQ(form.findChild<QAction*>("Command_median-filter")->text(), "Медианный фильтр...");
    EXPECT_EQ(form.findChild<QMenu*>(menu_names::kFileMenu)->title(), "&Файл");
    const QStringList captions = MenuCaptions(form.menuBar()->actions());
    EXPECT_GT(captions.size(), 80);
    // Only the text after the ": " that MenuCaptions inserts is checked, and each of the more than
    // 80 captions must hold Cyrillic.
    for (const QString& caption : captions) EXPECT_TRUE(HasCyrillic(caption.section(": ", 1))) << caption.toStdString();
  }
  // The translated form is destroyed at the end of its scope, before translation is switched off
  // and a new form shows the English captions again.
  DeactivateTranslation();
  TMainForm form(nullptr, TCommandLine{}, dir.path() + "/");
  EXPECT_EQ(form.findChild<QAction*>("Command_median-filter")->text(), "Median filter...");
  EXPECT_EQ(form.findChild<QMenu*>(menu_names::kFileMenu)->title(), "&File");
}

TEST(LanguageSelectorTest, ChoosingALanguageStoresItAndAsksForRestart) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  // The German file names itself "Deutsch" through its SLanguageName entry.
  std::ofstream((folder + "0407_German.lrs.txt").toStdString())
      << "English\tDeutsch\tSLanguageName\nLoading\tLaden\tSLoading\n";
  // The ".lrs" file holds no readable name, so it is listed by its file name, "0419_Russian".
  std::ofstream((folder + "0419_Russian.lrs").toStdString()) << "MZ";  // a library: no name to read
  // Settings go to an ini file in the temporary folder; the stored "Language" value is read back
  // from it below.
  SetProgramSetup(std::make_unique<TProgramSetupIni>((folder + "Pixtrel.ini").toStdString()));
  QStringList rows;
  QString current;
  QStringList messages;
  WhenModalShown([&](QWidget* modal) {
    auto* form = qobject_cast<TLanguageSelectorForm*>(modal);
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < form->List()->count(); ++i) rows << form->List()->item(i)->text();
    current = form->List()->currentItem()->text();
    // OK without a selection is refused with a message, and the dialog stays.
    form->List()->clearSelection();
    WhenModalShown([&](QWidget* error) {
      messages << error->findChild<QLabel*>("MessageText")->text();
      QTest::keyClick(error, Qt::Key_Return);
      form->List()->setCurrentRow(1);  // "Deutsch"
      WhenModalShown([&](QWidget* info) {
        messages << info->findChild<QLabel*>("MessageText")->text();
        QTest::keyClick(info, Qt::Key_Return);
      });
      form->accept();
    });
    form->findChild<QPushButton*>("OKButton")->click();
  });
  EXPECT_TRUE(ShowLanguageSelector(true, folder));
  EXPECT_EQ(rows, (QStringList{"0419_Russian", "Deutsch", "English"}));  // by their own names where known
  EXPECT_EQ(current, "English");
  EXPECT_EQ(messages, (QStringList{"No language selected", "Program must be restarted for changes to take effect."}));
  // The stored language is the file name without its ".lrs.txt" ending, not the shown name
  // "Deutsch".
  EXPECT_EQ(ProgramSetup()->ReadStringValue("Language"), "0407_German");
  DeactivateTranslation();
  SetProgramSetup(nullptr);
}

}  // namespace
}  // namespace pixtrel

#include "DialogsTest.moc"
