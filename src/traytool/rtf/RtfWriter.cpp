#include "rtf/RtfWriter.h"

#include <algorithm>
#include <cstdio>

#include "rtf/CodePages.h"
#include "rtf/Utf8.h"

namespace zelvik::rtf {

namespace {

constexpr int kWriterCodePage = 1251;
constexpr int kWriterCharset = 204;
constexpr char32_t kLineSeparator = 0x2028;

// Distinct colours in first-use order. A run's \cf is its position plus one, because table entry 0
// is the empty automatic entry. For example, red, blue, red gives {red, blue}, and the red runs
// get \cf1.
std::vector<RtfColor> CollectColors(const RtfDocument& document) {
  std::vector<RtfColor> colors;
  for (const RtfParagraph& paragraph : document.paragraphs)
    for (const RtfRun& run : paragraph.runs)
      if (run.format.color && std::find(colors.begin(), colors.end(), *run.format.color) == colors.end())
        colors.push_back(*run.format.color);
  return colors;
}

void AppendHexByte(std::string& out, unsigned char byte) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\'%02x", byte);
  out += buffer;
}

// \uN takes a signed 16-bit value; the fallback is what readers without Unicode show instead.
void AppendUnicodeUnit(std::string& out, char32_t unit, const std::string& fallback = "?") {
  const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
  out += "\\u" + std::to_string(value) + fallback;
}

// A font name must not end the font table entry or its group early.
std::string SanitizedFontName(const std::string& fontName) {
  std::string name;
  for (char c : fontName)
    if (c != ';' && c != '{' && c != '}' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) name += c;
  return name.empty() ? "Times New Roman" : name;
}

void AppendText(std::string& out, const std::string& text) {
  for (char32_t ch : DecodeUtf8(text)) {
    if (ch == '\\' || ch == '{' || ch == '}') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch == '\t') {
      out += "\\tab ";
    } else if (ch == '\n' || ch == kLineSeparator) {
      out += "\\line ";
    } else if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
    } else if (ch < 0x20 || ch == 0x7F) {
      continue;  // other control characters have no RTF form
    } else if (auto byte = EncodeChar(kWriterCodePage, ch)) {
      std::string fallback;
      AppendHexByte(fallback, *byte);
      AppendUnicodeUnit(out, ch, fallback);
    } else if (ch > 0xFFFF) {
      const char32_t offset = ch - 0x10000;
      AppendUnicodeUnit(out, 0xD800 + (offset >> 10));
      AppendUnicodeUnit(out, 0xDC00 + (offset & 0x3FF));
    } else {
      AppendUnicodeUnit(out, ch);
    }
  }
}

const char* AlignmentWord(RtfAlignment alignment) {
  switch (alignment) {
    case RtfAlignment::Center: return "\\qc";
    case RtfAlignment::Right: return "\\qr";
    case RtfAlignment::Justify: return "\\qj";
    case RtfAlignment::Left: break;
  }
  return "\\ql";
}

void AppendRun(std::string& out, const RtfRun& run, const std::vector<RtfColor>& colors) {
  const RtfCharFormat& format = run.format;
  // Each run is its own group, so its format ends at '}' and never carries into the next run. The
  // trailing space ends the last control word, so the reader does not take it as text.
  out += "{\\f0\\fs" + std::to_string(format.halfPoints);
  if (format.bold) out += "\\b";
  if (format.italic) out += "\\i";
  if (format.underline) out += "\\ul";
  if (format.color) {
    const auto index = std::find(colors.begin(), colors.end(), *format.color) - colors.begin();
    out += "\\cf" + std::to_string(index + 1);
  }
  out += ' ';
  AppendText(out, run.text);
  out += '}';
}

}  // namespace

std::string WriteRtf(const RtfDocument& document, const std::string& fontName) {
  const std::vector<RtfColor> colors = CollectColors(document);
  std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(kWriterCodePage) + "\\deff0\\uc1\n";
  out +=
      "{\\fonttbl{\\f0\\fnil\\fcharset" + std::to_string(kWriterCharset) + " " + SanitizedFontName(fontName) + ";}}\n";
  out += "{\\colortbl ;";
  for (const RtfColor& color : colors)
    out += "\\red" + std::to_string(color.red) + "\\green" + std::to_string(color.green) + "\\blue" +
           std::to_string(color.blue) + ";";
  out += "}\n";
  // Every paragraph, the last one included, ends with \par; a document without paragraphs is
  // written as one empty paragraph so that other readers see a valid, empty text.
  const std::vector<RtfParagraph> empty(1);
  const auto& paragraphs = document.paragraphs.empty() ? empty : document.paragraphs;
  for (const RtfParagraph& paragraph : paragraphs) {
    out += "\\pard";
    out += AlignmentWord(paragraph.alignment);
    for (const RtfRun& run : paragraph.runs) AppendRun(out, run, colors);
    out += "\\par\n";
  }
  out += "}\n";
  return out;
}

}  // namespace zelvik::rtf
