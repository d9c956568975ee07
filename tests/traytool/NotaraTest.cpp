// Notara: the attribute menu changes the text and survives a save; opening and saving through
// the file menu; a file that cannot be read keeps the text.

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "NotaraWindow.h"
#include "rtf/RtfReader.h"
#include "support/ScriptedPrompts.h"
#include "support/TrayTestHelpers.h"

namespace zelvik {
namespace {

// Each test builds a fresh window with scripted prompts. prompts_ is declared before notara_, so
// it is constructed first and is destroyed after the window, staying alive for the window's whole
// lifetime.
class NotaraTest : public ::testing::Test {
protected:
  // Reads the file at path and parses it with the RTF reader. EXPECT_TRUE is used instead of
  // ASSERT_TRUE because gtest's fatal assertions need a void function; a failed open is recorded
  // and parsing goes ahead on whatever readAll returned.
  rtf::RtfDocument ReadSaved(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    return rtf::ReadRtf(std::string_view(data.constData(), data.size()));
  }
  // Finds the action by its caption path through nested editor-menu submenus and triggers it. The
  // fatal assertion only leaves this helper, and its message joins the path with " > " so a
  // missing item is named.
  void TriggerEditorItem(const QStringList& path) {
    QAction* action = test::FindMenuAction(notara_.EditorMenu()->actions(), path);
    ASSERT_NE(action, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
    action->trigger();
  }
  // Same as TriggerEditorItem, but searches the main menu's actions, where the file items are.
  void TriggerMainItem(const QStringList& path) {
    QAction* action = test::FindMenuAction(notara_.MainMenu()->actions(), path);
    ASSERT_NE(action, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
    action->trigger();
  }
  // Selects length characters from start by placing the anchor at start and moving with
  // KeepAnchor. For example, SelectWord(0, 6) on "Привет мир" selects the six-letter first word,
  // the span the attribute items then act on.
  void SelectWord(int start, int length) {
    QTextCursor cursor(notara_.Editor()->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    notara_.Editor()->setTextCursor(cursor);
  }

  QTemporaryDir dir_;
  test::TScriptedPrompts prompts_;
  TNotaraWindow notara_{prompts_};
};

TEST_F(NotaraTest, StartsWithItsInitialText) {
  EXPECT_EQ(notara_.Editor()->toPlainText(), QStringLiteral("Документ в формате RTF"));
}

// Applies colour, weight, size and alignment to the first word only, saves through the menu, and
// checks that the file holds a formatted run and a plain one in a single centred paragraph.
TEST_F(NotaraTest, AttributeItemsApplyToTheSelectionAndAreSaved) {
  notara_.Editor()->setPlainText(QStringLiteral("Привет мир"));
  SelectWord(0, 6);
  TriggerEditorItem({QStringLiteral("Аттрибуты текста"), QStringLiteral("Цвет"), QStringLiteral("Красный")});
  TriggerEditorItem({QStringLiteral("Аттрибуты текста"), QStringLiteral("Стиль"), QStringLiteral("Жирный")});
  // The size item "16" must end up as halfPoints 32 in the file, since RTF sizes count half
  // points.
  TriggerEditorItem({QStringLiteral("Аттрибуты текста"), QStringLiteral("Размер"), QStringLiteral("16")});
  TriggerEditorItem({QStringLiteral("Аттрибуты текста"), QStringLiteral("Выравнивание"), QStringLiteral("В Центре")});

  const QString path = dir_.filePath(QStringLiteral("saved.rtf"));
  // The queued path is the save dialog's answer. askedSaves then records how the dialog was asked:
  // exactly once, with an rtf suffix and overwrite confirmation.
  prompts_.fileAnswers << path;
  TriggerMainItem({QStringLiteral("ФАЙЛ"), QStringLiteral("Сохранить как...")});
  ASSERT_EQ(prompts_.askedSaves.size(), 1);
  EXPECT_EQ(prompts_.askedSaves[0].defaultSuffix, QStringLiteral("rtf"));
  EXPECT_TRUE(prompts_.askedSaves[0].confirmOverwrite);

  const rtf::RtfDocument saved = ReadSaved(path);
  ASSERT_EQ(saved.paragraphs.size(), 1u);
  EXPECT_EQ(saved.paragraphs[0].alignment, rtf::RtfAlignment::Center);
  // Formats stop where the selection ends, so exactly two runs are expected: the six selected
  // letters, then the space and the remaining word.
  ASSERT_EQ(saved.paragraphs[0].runs.size(), 2u);
  const rtf::RtfRun& word = saved.paragraphs[0].runs[0];
  EXPECT_EQ(word.text, "Привет");
  EXPECT_TRUE(word.format.bold);
  EXPECT_EQ(word.format.halfPoints, 32);
  EXPECT_EQ(word.format.color, (rtf::RtfColor{255, 0, 0}));
  const rtf::RtfRun& rest = saved.paragraphs[0].runs[1];
  EXPECT_EQ(rest.text, " мир");
  EXPECT_FALSE(rest.format.bold);
  EXPECT_EQ(rest.format.halfPoints, 24) << "16 pixels of the editor's font are 12 points";
  EXPECT_FALSE(rest.format.color.has_value());

  // Reselecting the word and choosing the regular style must bring the weight back below DemiBold.
  SelectWord(0, 6);
  TriggerEditorItem({QStringLiteral("Аттрибуты текста"), QStringLiteral("Стиль"), QStringLiteral("Обычный")});
  EXPECT_LT(notara_.Editor()->textCursor().charFormat().fontWeight(), QFont::DemiBold);
}

TEST_F(NotaraTest, ColorItemsTakeTheirColorValues) {
  // The menu's colour values are 0x00BBGGRR numbers: red lies in the low byte.
  const std::pair<QString, QColor> items[] = {{QStringLiteral("Красный"), QColor(255, 0, 0)},
                                              {QStringLiteral("Зеленый"), QColor(0, 255, 0)},
                                              {QStringLiteral("Синий"), QColor(0, 0, 255)},
                                              {QStringLiteral("Чёрный"), QColor(0, 0, 0)}};
  // QTextEdit::textColor reads the current character format, so it shows what each item set even
  // though no text is selected.
  for (const auto& [caption, color] : items) {
    TriggerEditorItem({QStringLiteral("Аттрибуты текста"), QStringLiteral("Цвет"), caption});
    EXPECT_EQ(notara_.Editor()->textColor(), color) << caption.toStdString();
  }
}

// Clearing must leave an empty document that still saves as RTF the reader accepts. The unrtf
// check runs only when the tool could be started, so the test also passes without it installed.
TEST_F(NotaraTest, ClearAllThenSaveWritesAValidEmptyDocument) {
  TriggerEditorItem({QStringLiteral("Очистить Всё")});
  EXPECT_TRUE(notara_.Editor()->document()->isEmpty());
  const QString path = dir_.filePath(QStringLiteral("empty.rtf"));
  ASSERT_TRUE(notara_.SaveFile(path));
  const rtf::RtfDocument saved = ReadSaved(path);
  EXPECT_EQ(rtf::PlainText(saved), "");
  const test::ToolResult text = test::RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
  if (text.ran) {
    EXPECT_EQ(text.exitCode, 0);
  }
}

TEST_F(NotaraTest, OpensTheLibreOfficeDocumentWithItsAttributes) {
  // The queued path answers the open dialog, and no error prompt may appear.
  prompts_.fileAnswers << test::TestDataPath(QStringLiteral("traytool/libreoffice_attributes.rtf"));
  TriggerMainItem({QStringLiteral("ФАЙЛ"), QStringLiteral("Открыть")});
  EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('\n')).toStdString();
  QTextDocument* document = notara_.Editor()->document();
  EXPECT_EQ(document->toPlainText(), QStringLiteral("Красный заголовок\nОбычный текст"));
  const QTextBlock title = document->firstBlock();
  EXPECT_TRUE(title.blockFormat().alignment() & Qt::AlignHCenter);
  // QTextCursor::charFormat gives the format of the character before the cursor. The cursor
  // therefore moves one step right, so it reads the title's first character rather than the block
  // start.
  QTextCursor cursor(title);
  cursor.movePosition(QTextCursor::Right);
  const QTextCharFormat format = cursor.charFormat();
  EXPECT_EQ(format.fontWeight(), QFont::Bold);
  // 16 points here match the halfPoints 32 that the reader test finds in the same file.
  EXPECT_EQ(format.fontPointSize(), 16.0);
  EXPECT_EQ(format.foreground().color(), QColor(255, 0, 0));
}

// Two failures are tried: a file with 1000 nested open braces, beyond the depth the reader rejects
// at 300, and a path that does not exist. Each must raise exactly one error prompt and leave the
// editor text as it was.
TEST_F(NotaraTest, AFileThatFailsToParseKeepsTheText) {
  notara_.Editor()->setPlainText(QStringLiteral("keep me"));
  const QString bad = dir_.filePath(QStringLiteral("bad.rtf"));
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{\\rtf1 " + QByteArray(1000, '{'));
  file.close();
  for (const QString& path : {bad, dir_.filePath(QStringLiteral("missing.rtf"))}) {
    // Errors are cleared for each path, so every iteration counts only its own error.
    prompts_.errors.clear();
    EXPECT_FALSE(notara_.OpenFile(path));
    EXPECT_EQ(prompts_.errors.size(), 1);
    EXPECT_EQ(notara_.Editor()->toPlainText(), QStringLiteral("keep me"));
  }
}

// The folders in the path do not exist, so the save cannot write. Exactly one error prompt is
// expected, and no file may appear.
TEST_F(NotaraTest, AFailedSaveShowsTheErrorAndWritesNothing) {
  const QString path = dir_.filePath(QStringLiteral("no/such/folder/file.rtf"));
  EXPECT_FALSE(notara_.SaveFile(path));
  EXPECT_EQ(prompts_.errors.size(), 1);
  EXPECT_FALSE(QFile::exists(path));
}

// No file answer is queued, so both dialogs get no path. The text, the error list and the
// temporary directory must all stay untouched.
TEST_F(NotaraTest, CancelledDialogsChangeNothing) {
  notara_.Editor()->setPlainText(QStringLiteral("unchanged"));
  TriggerMainItem({QStringLiteral("ФАЙЛ"), QStringLiteral("Открыть")});
  TriggerMainItem({QStringLiteral("ФАЙЛ"), QStringLiteral("Сохранить как...")});
  EXPECT_EQ(notara_.Editor()->toPlainText(), QStringLiteral("unchanged"));
  EXPECT_TRUE(prompts_.errors.isEmpty());
  EXPECT_TRUE(dir_.isValid() && QDir(dir_.path()).isEmpty());
}

}  // namespace
}  // namespace zelvik
