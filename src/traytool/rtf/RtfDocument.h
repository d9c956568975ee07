#pragma once
// The small document model behind Notara's RTF files: paragraphs with an alignment, made of runs
// of UTF-8 text with one character format each. It holds exactly what the notepad edits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvik::rtf {

struct RtfColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const RtfColor&) const = default;
};

enum class RtfAlignment { Left, Center, Right, Justify };

constexpr int kDefaultHalfPoints = 24;  // RTF's default size, 12 points

struct RtfCharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int halfPoints = kDefaultHalfPoints;
  std::optional<RtfColor> color;  // nothing: the automatic (default) text colour
  bool operator==(const RtfCharFormat&) const = default;
};

struct RtfRun {
  std::string text;  // UTF-8; U+2028 is a line break inside the paragraph
  RtfCharFormat format;
};

struct RtfParagraph {
  RtfAlignment alignment = RtfAlignment::Left;
  std::vector<RtfRun> runs;
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;
};

// The whole text, paragraphs joined with '\n' (for tests and diagnostics).
std::string PlainText(const RtfDocument& document);

}  // namespace zelvik::rtf
