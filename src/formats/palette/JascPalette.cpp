#include "formats/palette/JascPalette.h"

#include <algorithm>
#include <vector>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "streams/FileStream.h"
#include "streams/ReadExact.h"
#include "streams/TextFile.h"

namespace pixtrel {

const char* const kPaletteFileFilter = "JASC palette|*.pal|All|*.*";

namespace {

constexpr std::string_view kSignature = "JASC-PAL";
constexpr std::string_view kVersion = "0100";
constexpr std::string_view kLineEnd = "\r\n";
// 256 entries take about 3 KiB; anything far beyond that is not a palette.
constexpr int32_t kMaxFileBytes = 1 << 20;
// A count this large is no palette either, and keeps the number in range while it is read.
constexpr int64_t kMaxCount = 1 << 20;

[[noreturn]] void RaiseAtLine(size_t lineIndex, std::string_view what) {
  throw EInOutError(FormatText("Palette file, line %s: %s", {IntToStr(static_cast<int64_t>(lineIndex + 1)), what}));
}

// Carriage return counts as a blank, so lines that still end in CR parse the same as lines that do
// not.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The words of a line, split at runs of blanks.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // When a line ends in blanks the last pass finds no word, and the check keeps the empty piece
    // out.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

TPaletteEntry ParseEntry(std::string_view line, size_t lineIndex) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() != 3) RaiseAtLine(lineIndex, "expected red, green and blue");
  uint8_t rgb[3];
  for (size_t k = 0; k < 3; ++k) {
    int64_t value = 0;
    // Negative numbers get the "not a color value" message; only values above 255 get the range
    // message.
    if (!TryStrToInt(words[k], value) || value < 0)
      RaiseAtLine(lineIndex, FormatText("\"%s\" is not a color value", {words[k]}));
    if (value > 255) RaiseAtLine(lineIndex, FormatText("color value %s is beyond 255", {words[k]}));
    rgb[k] = static_cast<uint8_t>(value);
  }
  // The words come as red, green, blue and are passed to the entry's initialiser in reverse order.
  return {rgb[2], rgb[1], rgb[0]};
}

}  // namespace

std::string JascPaletteText(const TPalette& palette) {
  std::string text;
  // This is only an estimate; the string grows if the lines are longer.
  text.reserve(16 + 12 * palette.size());
  for (std::string_view line : {kSignature, kVersion, std::string_view("256")}) (text += line) += kLineEnd;
  for (const TPaletteEntry& entry : palette)
    (text += FormatText("%s %s %s", {IntToStr(entry.Red), IntToStr(entry.Green), IntToStr(entry.Blue)})) += kLineEnd;
  return text;
}

TPalette ParseJascPalette(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  // Blanks around the first three lines are tolerated, and each check also covers a text too short
  // to have that line.
  if (lines.empty() || Trimmed(lines[0]) != kSignature) RaiseAtLine(0, "not a JASC palette");
  if (lines.size() < 2 || Trimmed(lines[1]) != kVersion) RaiseAtLine(1, "unknown palette version");
  int64_t count = 0;
  // A count of zero is accepted and gives an all-black palette.
  if (lines.size() < 3 || !TryStrToInt(Trimmed(lines[2]), count) || count < 0 || count > kMaxCount)
    RaiseAtLine(2, "invalid number of colors");
  // Value-initialised, so entries past the count stay black.
  TPalette palette{};
  const size_t entries = static_cast<size_t>(std::min<int64_t>(count, kPaletteEntryCount));
  for (size_t i = 0; i < entries; ++i) {
    const size_t lineIndex = 3 + i;
    // Lines after the last one read are never looked at, so trailing text is allowed.
    if (lineIndex >= lines.size())
      RaiseAtLine(lineIndex, FormatText("the file ends before color %s of %s",
                                        {IntToStr(static_cast<int64_t>(i + 1)), IntToStr(count)}));
    palette[i] = ParseEntry(lines[lineIndex], lineIndex);
  }
  return palette;
}

TPalette LoadPalette(const std::string& fileName) {
  TFileStream stream(fileName, OpenRead | ShareRead);
  const int32_t size = stream.Size();
  // Checked before the string is allocated, so an oversized file is refused without reading it.
  if (size > kMaxFileBytes) throw EInOutError("Palette file too large");
  std::string text(static_cast<size_t>(size), '\0');
  ReadExact(stream, text.data(), size);
  return ParseJascPalette(text);
}

void SavePalette(const std::string& fileName, const TPalette& palette) {
  SaveTextFile(fileName, JascPaletteText(palette));
}

}  // namespace pixtrel
