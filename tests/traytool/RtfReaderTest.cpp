// The RTF reader against hand-written RTF, a file LibreOffice wrote, and malformed input.

#include <QFile>

#include <gtest/gtest.h>

#include "rtf/RtfReader.h"
#include "support/TrayTestHelpers.h"

namespace zelvik::rtf {
namespace {

// One decoding case: a name for the generated test, the RTF input, and the UTF-8 text PlainText
// must return.
struct TextCase {
  const char* name;
  const char* rtf;
  const char* expectedText;
};

class RtfTextTest : public ::testing::TestWithParam<TextCase> {};

// Reads each input and compares only the joined plain text; formats are not checked here.
TEST_P(RtfTextTest, DecodesText) { EXPECT_EQ(PlainText(ReadRtf(GetParam().rtf)), GetParam().expectedText); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTextTest,
    ::testing::Values(
        TextCase{"HexInDocumentCodePage", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", "Привет"},
        TextCase{"HexInDefaultCodePage", R"({\rtf1\ansi caf\'e9 \'80})", "café €"},
        TextCase{"FontCharsetOverridesDocument",
                 R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1 \'e4\'e0 \f0\'e4})",
                 "да ä"},
        TextCase{"UnicodeSkipsFallback", R"({\rtf1\uc1 \u1044\'3f\u1072?})", "Да"},
        TextCase{"UnicodeSkipCountTwo", R"({\rtf1\uc2 \u1044??x})", "Дx"},
        TextCase{"UnicodeNoFallback", R"({\rtf1\uc0 \u1044 x})", "Дx"},
        TextCase{"NegativeUnicodeAndSurrogatePair", R"({\rtf1 \u-3?\u-10179?\u-8704?})",
                 "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        TextCase{"EscapesAndSymbols", R"({\rtf1 a\{b\}c\\d\tab e\~f\emdash})",
                 "a{b}c\\d\te\xC2\xA0"
                 "f\xE2\x80\x94"},
        TextCase{"SkipsIgnorableAndKnownDestinations",
                 R"({\rtf1{\*\generator Writer;}{\info{\title T}}{\stylesheet{\s0 Normal;}}{\*\unknown x}A})", "A"},
        TextCase{"SkipsBinaryData", "{\\rtf1 A{\\*\\blob\\bin3 }}}}B}", "AB"},
        TextCase{"ParagraphsAndLines", R"({\rtf1 one\par two\line three\par})", "one\ntwo\xE2\x80\xA8three"},
        TextCase{"UnclosedGroupKeepsText", R"({\rtf1 {\b bold)", "bold"}),
    [](const auto& info) { return std::string(info.param.name); });

// The colour table's first entry is empty, so \cf1 is the first listed colour (red) and \cf2 the
// second (blue). The second paragraph's \pard drops \qc for \qr, and its \b0 comes after the text,
// so that run compares equal to a default RtfCharFormat.
TEST(RtfReaderTest, ReadsCharacterAndParagraphFormats) {
  const RtfDocument document = ReadRtf(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
                                       R"(\pard\qc{\b\fs32\cf1 Big}{\i\ul\cf2 blue}\par\pard\qr plain\b0\par})");
  ASSERT_EQ(document.paragraphs.size(), 2u);
  const RtfParagraph& first = document.paragraphs[0];
  EXPECT_EQ(first.alignment, RtfAlignment::Center);
  ASSERT_EQ(first.runs.size(), 2u);
  EXPECT_EQ(first.runs[0].text, "Big");
  EXPECT_TRUE(first.runs[0].format.bold);
  EXPECT_EQ(first.runs[0].format.halfPoints, 32);
  EXPECT_EQ(first.runs[0].format.color, (RtfColor{255, 0, 0}));
  EXPECT_TRUE(first.runs[1].format.italic);
  EXPECT_TRUE(first.runs[1].format.underline);
  EXPECT_FALSE(first.runs[1].format.bold) << "formats end with their group";
  EXPECT_EQ(first.runs[1].format.color, (RtfColor{0, 0, 255}));
  EXPECT_EQ(document.paragraphs[1].alignment, RtfAlignment::Right);
  EXPECT_EQ(document.paragraphs[1].runs[0].format, RtfCharFormat{});
}

// This is the file the window test opens. halfPoints 32 and 24 are 16-point and 12-point text, and
// the body paragraph must come back left-aligned.
TEST(RtfReaderTest, ReadsTheAttributesLibreOfficeWrote) {
  QFile file(test::TestDataPath(QStringLiteral("traytool/libreoffice_attributes.rtf")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray data = file.readAll();
  const RtfDocument document = ReadRtf(std::string_view(data.constData(), data.size()));
  ASSERT_EQ(document.paragraphs.size(), 2u);
  const RtfParagraph& title = document.paragraphs[0];
  EXPECT_EQ(title.alignment, RtfAlignment::Center);
  ASSERT_EQ(title.runs.size(), 1u);
  EXPECT_EQ(title.runs[0].text, "Красный заголовок");
  EXPECT_TRUE(title.runs[0].format.bold);
  EXPECT_EQ(title.runs[0].format.halfPoints, 32);
  EXPECT_EQ(title.runs[0].format.color, (RtfColor{255, 0, 0}));
  const RtfParagraph& body = document.paragraphs[1];
  EXPECT_EQ(body.alignment, RtfAlignment::Left);
  ASSERT_EQ(body.runs.size(), 1u);
  EXPECT_EQ(body.runs[0].text, "Обычный текст");
  EXPECT_FALSE(body.runs[0].format.bold);
  EXPECT_EQ(body.runs[0].format.halfPoints, 24);
}

// One malformed input with the exact error text expected. rtf is a std::string so that cases can
// be built from repeated characters.
struct BadCase {
  const char* name;
  std::string rtf;
  const char* message;
};

class RtfBadInputTest : public ::testing::TestWithParam<BadCase> {};

// FAIL fires if ReadRtf returns normally. Any other exception type is not caught here, so gtest
// reports it as a failure of the test.
TEST_P(RtfBadInputTest, RaisesAClearError) {
  try {
    ReadRtf(GetParam().rtf);
    FAIL() << "no error";
  } catch (const ERtfError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

// TooDeep nests 300 groups. Eleven digits raise the length error, while ten nines give the range
// error instead. \bin-1 gets the same error as a count past the end, and HexCutShort ends after a
// single hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBadInputTest,
    ::testing::Values(BadCase{"NotRtf", "plain text", "Not an RTF document"},
                      BadCase{"TooDeep", "{\\rtf1 " + std::string(300, '{') + "x" + std::string(300, '}') + "}",
                              "RTF groups are nested too deeply"},
                      BadCase{"BinaryPastEnd", "{\\rtf1 \\bin100 abc}", "RTF binary data runs past the end"},
                      BadCase{"NegativeBinary", "{\\rtf1 \\bin-1 abc}", "RTF binary data runs past the end"},
                      BadCase{"NumberTooLong", "{\\rtf1 \\fs12345678901 x}", "RTF number is too long"},
                      BadCase{"NumberOutOfRange", "{\\rtf1 \\fs9999999999 x}", "RTF number is out of range"},
                      BadCase{"HexCutShort", "{\\rtf1 \\'c", "RTF hexadecimal escape is cut short"},
                      BadCase{"HexMalformed", "{\\rtf1 \\'zz}", "RTF hexadecimal escape is malformed"},
                      BadCase{"ControlWordTooLong", "{\\rtf1 \\" + std::string(40, 'a') + "}",
                              "RTF control word is too long"}),
    [](const auto& info) { return std::string(info.param.name); });

// The input is 24 bytes, above the 16-byte limit set here. The content is valid RTF, so only the
// size can cause the error.
TEST(RtfReaderTest, RefusesInputAboveTheSizeLimit) {
  RtfReadLimits limits;
  limits.maxInputBytes = 16;
  EXPECT_THROW(ReadRtf("{\\rtf1 0123456789abcdef}", limits), ERtfError);
}

}  // namespace
}  // namespace zelvik::rtf
