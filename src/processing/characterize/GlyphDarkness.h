#pragma once
// How dark each character of a set is when drawn in a font: the glyphs are drawn black on white,
// anti-aliased, in cells as high as the font's line and as wide as each character's advance.
// The installed fonts are found and drawn without the user-interface library, so the window
// and pixtrel-cli measure alike.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixtrel {

// A font as the user picks it.
struct TTextFont {
  std::string family;     // UTF-8; empty for the default monospaced face
  double pixelSize = 13;  // the em size in pixels
  int32_t weight = 400;   // 100 thin ... 400 normal ... 700 bold ... 900 black
  bool italic = false;
};

struct TCharacterMeasure {
  char32_t character = 0;
  std::string text;     // the character in UTF-8
  int32_t width = 1;    // pixels, at least 1
  int64_t sum = 0;      // of the drawn cell's grey values, white 255
  double darkness = 0;  // column darkness: Sum / Width (the lower, the darker)
};

struct TCharacterMeasures {
  int32_t height = 1;                         // of every cell: the font's line height in pixels
  std::vector<TCharacterMeasure> characters;  // in the order of the set
};

// Measures every character of Set in Font. Raises Exception "Font not found" when no installed
// font can be opened, and "Invalid font size" for a size outside 1 ... 512 pixels.
TCharacterMeasures MeasureCharacters(const TTextFont& font, std::u32string_view set);

}  // namespace pixtrel
