#include <gtest/gtest.h>

#include <vector>

#include "base/Exceptions.h"
#include "streams/FileStream.h"
#include "streams/MemStream.h"
#include "streams/StreamTestSupport.h"
#include "streams/TextStream.h"

using namespace pixtrel;
using namespace pixtrel::testing;

namespace {

const std::string EndOfText = "Error reading from stream - Read less than expected";

// Reads lines until the stream raises its end-of-text error.
std::vector<std::string> ReadAllLines(TTextStream& text) {
  std::vector<std::string> lines;
  for (;;) {
    std::string line;
    try {
      const int32_t length = text.ReadLine(line);
      EXPECT_EQ(length, static_cast<int32_t>(line.size()));
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), EndOfText);
      return lines;
    }
    lines.push_back(line);
    if (lines.size() > 100) return lines;  // a stream that never ends would loop here
  }
}

TEST(TextStream, ReadsEveryLineEndingFromFiles) {
  const struct {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"LF", "a\nb", {"a", "b"}},
      {"LF terminated", "alpha\nbeta\n", {"alpha", "beta"}},
      // The line feed of the last pair is dropped by a further call, which gives an empty line.
      {"CRLF", "a\r\nb\r\n", {"a", "b", ""}},
      {"CR", "a\rb", {"a", "b"}},
      {"CR terminated", "one\rtwo\r", {"one", "two"}},
      {"unterminated", "no end", {"no end"}},
      {"empty lines", "\n\n", {"", ""}},
      {"empty file", "", {}},
      // The first line decides: after a line feed, carriage returns are dropped everywhere.
      {"mixed, LF first", "a\nb\r\nc\rd\n", {"a", "b", "cd"}},
      // After a carriage return, line feeds are dropped everywhere.
      {"mixed, CR first", "a\rb\nc\r\n", {"a", "bc", ""}},
      {"long line", std::string(300, 'x') + "\r\n" + std::string(5, 'y'), {std::string(300, 'x'), std::string(5, 'y')}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.File("text.txt");
    WriteFileText(path, c.content);
    // Tiny buffers put every terminator and skipped character on a refill boundary.
    for (int32_t bufferSize : {2, 3, 5, -1}) {
      SCOPED_TRACE(std::string(c.what) + ", buffer " + std::to_string(bufferSize));
      TFileStream file(path, OpenRead | ShareRead);
      TTextStream text(bufferSize, 0, file);
      EXPECT_EQ(ReadAllLines(text), c.lines);
      EXPECT_EQ(text.LineCount(), static_cast<int32_t>(c.lines.size()));
    }
  }
}

TEST(TextStream, PresetLineEndAndSkipCharacters) {
  TMemStream memory;
  memory.Write("a\r\nb\n", 5);
  memory.Seek(0);
  TTextStream text(-1, 0, memory);
  text.SetLineEndChar(10);
  text.SetSkipChar(10);  // nothing is dropped: carriage returns stay in the text
  EXPECT_EQ(ReadAllLines(text), (std::vector<std::string>{"a\r", "b"}));
}

TEST(TextStream, WritesLinesWithTheLineEnd) {
  TMemStream memory;
  TTextStream text(0, -1, memory);
  EXPECT_EQ(text.WriteLine("first"), 7);
  EXPECT_EQ(text.WriteText("sec"), 3);
  text.SetLineEnd("\n");
  EXPECT_EQ(text.WriteLine("ond"), 4);
  EXPECT_EQ(text.LineCount(), 2);
  text.Finish();
  std::string out(memory.Size(), '\0');
  memory.Seek(0);
  memory.Read(out.data(), memory.Size());
  EXPECT_EQ(out, "first\r\nsecond\n");
}

TEST(TextStream, WithoutReadBufferItCannotRead) {
  TMemStream memory;
  memory.Write("x\n", 2);
  memory.Seek(0);
  TTextStream text(0, -1, memory);
  EXPECT_FALSE(text.CanRead());
  std::string line;
  EXPECT_EQ(MessageOf<EInOutError>([&] { text.ReadLine(line); }), "Cannot read from stream");
}

}  // namespace
