// The RTF writer: what it writes reads back the same here, and unrtf, an independent reader,
// sees the same attributes.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "support/TrayTestHelpers.h"

namespace zelvik::rtf {
namespace {

// Builds two paragraphs. The second switches from a default run to a title-formatted run
// mid-paragraph, so run boundaries must survive writing.
RtfDocument TitleDocument() {
  RtfCharFormat title;
  title.bold = true;
  title.halfPoints = 32;
  title.color = RtfColor{255, 0, 0};
  RtfCharFormat plain;
  return RtfDocument{{RtfParagraph{RtfAlignment::Center, {RtfRun{"Привет, мир", title}}},
                      RtfParagraph{RtfAlignment::Right, {RtfRun{"обычный ", plain}, RtfRun{"текст", title}}}}};
}

// Writes the RTF to document.rtf in dir and returns its path. EXPECT_TRUE is used because fatal
// assertions need a void function.
QString WriteToFile(const QTemporaryDir& dir, const RtfDocument& document) {
  const QString path = dir.filePath(QStringLiteral("document.rtf"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(WriteRtf(document)));
  return path;
}

// Compares paragraph by paragraph. The count checks are fatal, so the loops never index past the
// shorter vector.
void ExpectSameDocument(const RtfDocument& actual, const RtfDocument& expected) {
  ASSERT_EQ(actual.paragraphs.size(), expected.paragraphs.size());
  for (size_t p = 0; p < expected.paragraphs.size(); ++p) {
    EXPECT_EQ(actual.paragraphs[p].alignment, expected.paragraphs[p].alignment) << "paragraph " << p;
    ASSERT_EQ(actual.paragraphs[p].runs.size(), expected.paragraphs[p].runs.size()) << "paragraph " << p;
    for (size_t r = 0; r < expected.paragraphs[p].runs.size(); ++r) {
      EXPECT_EQ(actual.paragraphs[p].runs[r].text, expected.paragraphs[p].runs[r].text);
      EXPECT_EQ(actual.paragraphs[p].runs[r].format, expected.paragraphs[p].runs[r].format);
    }
  }
}

// The second document covers several hard cases: characters RTF must escape, a tab, text outside
// the code page, a character beyond 16 bits, and the line-break bytes that \line reads as. It also
// has an odd size of 17 half points, a colour with small components, and an empty paragraph
// between others.
TEST(RtfWriterTest, WrittenDocumentsReadBackUnchanged) {
  RtfCharFormat italic;
  italic.italic = true;
  italic.underline = true;
  italic.halfPoints = 17;
  italic.color = RtfColor{1, 2, 3};
  const RtfDocument documents[] = {
      TitleDocument(),
      RtfDocument{{RtfParagraph{RtfAlignment::Justify,
                                {RtfRun{"{braces} \\back\\slash\ttab ß€ 😀 line\xE2\x80\xA8"
                                        "break",
                                        italic}}},
                   RtfParagraph{}, RtfParagraph{RtfAlignment::Left, {RtfRun{"after an empty one", {}}}}}},
  };
  for (const RtfDocument& document : documents) ExpectSameDocument(ReadRtf(WriteRtf(document)), document);
}

TEST(RtfWriterTest, WritesCyrillicInCodePage1251) {
  const std::string rtf = WriteRtf(TitleDocument());
  EXPECT_NE(rtf.find("\\ansicpg1251"), std::string::npos);
  EXPECT_NE(rtf.find("\\u1055\\'cf\\u1088\\'f0"), std::string::npos) << rtf;  // "Пр"
}

TEST(RtfWriterTest, UnrtfReadsRedBoldSixteenPointCentredCyrillic) {
  QTemporaryDir dir;
  const test::ToolResult html =
      test::RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), WriteToFile(dir, TitleDocument())});
  // The test is skipped, not failed, when unrtf cannot be started.
  if (!html.ran) GTEST_SKIP() << "unrtf is not installed";
  ASSERT_EQ(html.exitCode, 0);
  const QString out = QString::fromUtf8(html.output);
  const QString title = test::AsHtmlEntities(QStringLiteral("Привет, мир"));
  // The centred paragraph holds the title in 16-point bold red.
  const qsizetype centre = out.indexOf(QStringLiteral("<center>"));
  const qsizetype centreEnd = out.indexOf(QStringLiteral("</center>"));
  ASSERT_GE(centre, 0) << out.toStdString();
  // centred spans from <center> up to </center>. The title must appear there with its size, bold
  // and red, and must not appear again after that span.
  const QString centred = out.mid(centre, centreEnd - centre);
  EXPECT_TRUE(centred.contains(QStringLiteral("font-size:16pt"))) << out.toStdString();
  EXPECT_TRUE(centred.contains(QStringLiteral("<b>"))) << out.toStdString();
  EXPECT_TRUE(centred.contains(QStringLiteral("<font color=\"#ff0000\">") + title)) << out.toStdString();
  EXPECT_FALSE(out.mid(centreEnd).contains(title));
}

TEST(RtfWriterTest, AnEmptyDocumentIsValidRtf) {
  const RtfDocument empty;
  // An empty document must still read back with no text.
  const RtfDocument read = ReadRtf(WriteRtf(empty));
  EXPECT_EQ(PlainText(read), "");
  QTemporaryDir dir;
  const test::ToolResult text =
      test::RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), WriteToFile(dir, empty)});
  if (!text.ran) GTEST_SKIP() << "unrtf is not installed";
  EXPECT_EQ(text.exitCode, 0);
  // unrtf's text output starts with its own comment lines; no document text may follow them.
  for (const QByteArray& line : text.output.split('\n'))
    EXPECT_TRUE(line.trimmed().isEmpty() || line.startsWith("###") || line.startsWith("----")) << line.toStdString();
}

}  // namespace
}  // namespace zelvik::rtf
