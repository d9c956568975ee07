// Menu search over a real menu bar, offscreen: the index holds only visible, enabled leaves in
// key order; typed text filters it; Enter runs the item later, and never one that was deleted
// or disabled meanwhile; the window frees itself.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include "UiTestHelpers.h"
#include "app/ui/shell/MenuSearchForm.h"

namespace pixtrel {
namespace {

using testing::WaitUntil;

// The menus cover each case the index must handle: a status tip with a "|" hint, a separator, a
// disabled leaf, a hidden leaf, a non-Latin submenu, an escaped ampersand, and a submenu whose own
// menu action is hidden.
class MenuSearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    QMenu* file = window_.menuBar()->addMenu("&File");
    open_ = file->addAction("&Open...");
    // The form's status bar shows only the part after "|", as the first test checks.
    open_->setStatusTip("Open|Opens an image file");
    file->addSeparator();
    file->addAction("E&xit");
    QMenu* edit = window_.menuBar()->addMenu("&Edit");
    // Neither this disabled leaf nor the hidden one below may reach the index; the expected key
    // list holds neither.
    edit->addAction("&Undo")->setEnabled(false);
    edit->addAction("Hidden paste")->setVisible(false);
    QMenu* sub = edit->addMenu("Выбрать из картинок");
    sub->addAction("&Яркость");
    // "&&" is an escaped ampersand, so the key reads "tom & jerry" and the row reads "Tom &
    // Jerry".
    sub->addAction("Tom && Jerry");
    QMenu* hiddenMenu = edit->addMenu("Hidden menu");
    hiddenMenu->addAction("Orphan");
    // Hiding the submenu's action must drop "Orphan" too, although that action is itself visible
    // and enabled.
    hiddenMenu->menuAction()->setVisible(false);
    window_.show();
  }
  void TearDown() override {
    // A form opened through OpenMenuSearch and left open would stay in Current() and make the next
    // test's OpenMenuSearch return false.
    if (TMenuSearchForm* form = TMenuSearchForm::Current()) delete form;
  }
  // Each row is the caption plus its menu path, e.g. "Exit @ File" or "Tom & Jerry @ Edit |
  // Выбрать из картинок" for a nested submenu.
  static QStringList Rows(const TMenuSearchForm& form) {
    QStringList rows;
    for (int i = 0; i < form.List()->topLevelItemCount(); ++i)
      rows << form.List()->topLevelItem(i)->text(0) + " @ " + form.List()->topLevelItem(i)->text(1);
    return rows;
  }

  QMainWindow window_;
  QAction* open_ = nullptr;
};

TEST_F(MenuSearchTest, IndexHoldsVisibleEnabledLeavesInKeyOrderAndTypingFilters) {
  const std::vector<TMenuSearchEntry> index = BuildMenuSearchIndex(window_.menuBar());
  QStringList keys;
  for (const TMenuSearchEntry& entry : index) keys << entry.key;
  // Keys are captions lowercased with mnemonic ampersands removed, sorted, so the Cyrillic key
  // comes after the Latin ones.
  EXPECT_EQ(keys, (QStringList{"exit", "open...", "tom & jerry", "яркость"}));

  TMenuSearchForm form(window_.menuBar(), &window_);
  EXPECT_EQ(Rows(form).size(), 4);  // empty text: every command
  // "O" keeps only "Open..." although "Tom & Jerry" also contains an "o": plain text matches at
  // the start of the key, ignoring case.
  form.SearchEdit()->setText("O");
  EXPECT_EQ(Rows(form), QStringList{"Open... @ File"});
  EXPECT_EQ(form.Status()->currentMessage(), "Opens an image file");  // the hint after "|"
  // A leading "*" lets the rest match anywhere in the key.
  form.SearchEdit()->setText("*JERRY");
  EXPECT_EQ(Rows(form), QStringList{"Tom & Jerry @ Edit | Выбрать из картинок"});
  form.SearchEdit()->setText("ex??");
  EXPECT_EQ(Rows(form), QStringList{"Exit @ File"});
  form.SearchEdit()->setText("ex?");
  EXPECT_TRUE(Rows(form).isEmpty());
}

TEST_F(MenuSearchTest, OpeningRulesAndKeys) {
  // A space, punctuation, or a Ctrl or Alt chord must not open the search; a letter opens it and
  // becomes the search text.
  EXPECT_FALSE(OpenMenuSearch(window_.menuBar(), &window_, " ", Qt::NoModifier));
  EXPECT_FALSE(OpenMenuSearch(window_.menuBar(), &window_, ".", Qt::NoModifier));
  EXPECT_FALSE(OpenMenuSearch(window_.menuBar(), &window_, "o", Qt::ControlModifier));
  EXPECT_FALSE(OpenMenuSearch(window_.menuBar(), &window_, "o", Qt::AltModifier));
  EXPECT_EQ(TMenuSearchForm::Current(), nullptr);
  ASSERT_TRUE(OpenMenuSearch(window_.menuBar(), &window_, "я", Qt::NoModifier));
  QPointer<TMenuSearchForm> form = TMenuSearchForm::Current();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->SearchEdit()->text(), "я");
  EXPECT_FALSE(OpenMenuSearch(window_.menuBar(), &window_, "o", Qt::NoModifier));  // one at a time
  // Cleared text lists all four commands again, so the keys below move over the full list.
  form->SearchEdit()->clear();
  // Keys pressed in the edit steer the list: Ctrl+End goes to the last row, Ctrl+Home to the
  // first, Up one row back.
  QTest::keyClick(form->SearchEdit(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(form->List()->currentItem()->text(0), "Яркость");
  QTest::keyClick(form->SearchEdit(), Qt::Key_Up);
  EXPECT_EQ(form->List()->currentItem()->text(0), "Tom & Jerry");
  QTest::keyClick(form->SearchEdit(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(form->List()->currentItem()->text(0), "Exit");
  QTest::keyClick(form->SearchEdit(), Qt::Key_Up);  // clamped
  EXPECT_EQ(form->List()->currentItem()->text(0), "Exit");
  QTest::keyClick(form->SearchEdit(), Qt::Key_Escape);
  // Freed with deleteLater once the loop runs.
  EXPECT_TRUE(WaitUntil([&] { return form.isNull(); }));
  EXPECT_EQ(TMenuSearchForm::Current(), nullptr);
}

TEST_F(MenuSearchTest, EnterRunsTheItemOnlyIfItStillExistsAndIsEnabled) {
  int opened = 0;
  QObject::connect(open_, &QAction::triggered, [&] { ++opened; });
  const struct {
    const char* name;
    std::function<void()> meanwhile;  // what happens between Enter and the idle loop
    int expected;
  } cases[] = {
      {"runs", [] {}, 1},
      {"disabled", [&] { open_->setEnabled(false); }, 0},
      {"deleted",
       [&] {
         delete open_;
         open_ = nullptr;
       },
       0},
  };
  for (const auto& c : cases) {
    opened = 0;
    // The disabled case leaves open_ disabled, so it is enabled again here; the deleted case is
    // last because open_ is null after it.
    open_->setEnabled(true);
    // "o" leaves one row, "Open...", so Enter targets open_.
    ASSERT_TRUE(OpenMenuSearch(window_.menuBar(), &window_, "o", Qt::NoModifier)) << c.name;
    QPointer<TMenuSearchForm> form = TMenuSearchForm::Current();
    ASSERT_EQ(form->List()->topLevelItemCount(), 1) << c.name;
    QTest::keyClick(form->SearchEdit(), Qt::Key_Return);
    // Enter only schedules the action; it runs once the event loop is idle, which leaves room for
    // the change in c.meanwhile.
    EXPECT_EQ(opened, 0) << c.name;  // not before the loop is idle
    c.meanwhile();
    EXPECT_TRUE(WaitUntil([&] { return form.isNull(); })) << c.name;
    // One more pass of the event loop lets a deferred trigger run before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace pixtrel
