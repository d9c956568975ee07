#pragma once
// Looking at what an enhanced metafile drew: playing a test file onto white and reading its
// pixels back as colours or as rows of characters.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/metafile/EMFReader.h"
#include "formats/metafile/EMFRecordWriter.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel::testing {

inline constexpr TColor kProbeWhite = MakeColor(255, 255, 255);

inline TLinearBitmap RenderOnWhite(const std::vector<uint8_t>& bytes) {
  TLinearBitmap picture;
  RenderEMF(bytes.data(), bytes.size(), kProbeWhite, picture);
  return picture;
}

inline TLinearBitmap RenderOnWhite(const TEMFWriter& writer) { return RenderOnWhite(writer.Bytes()); }

inline TColor PixelOf(const TLinearBitmap& picture, int32_t x, int32_t y) {
  const uint8_t* p = picture.Row(y) + x * 3;
  return MakeColor(p[2], p[1], p[0]);
}

inline int64_t PixelsOf(const TLinearBitmap& picture, TColor color) {
  int64_t count = 0;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) count += PixelOf(picture, x, y) == color;
  return count;
}

// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'c' cyan, 'm' magenta, 'y' yellow,
// '?' any other colour.
inline std::vector<std::string> SketchOf(const TLinearBitmap& picture) {
  const std::pair<TColor, char> legend[] = {{kProbeWhite, '.'},
                                            {MakeColor(0, 0, 0), '#'},
                                            {MakeColor(255, 0, 0), 'r'},
                                            {MakeColor(0, 255, 0), 'g'},
                                            {MakeColor(0, 0, 255), 'b'},
                                            {MakeColor(0, 255, 255), 'c'},
                                            {MakeColor(255, 0, 255), 'm'},
                                            {MakeColor(255, 255, 0), 'y'}};
  std::vector<std::string> rows;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    std::string& row = rows.emplace_back();
    for (int32_t x = 0; x < picture.Width(); ++x) {
      char mark = '?';
      for (const auto& [color, character] : legend)
        if (PixelOf(picture, x, y) == color) mark = character;
      row += mark;
    }
  }
  return rows;
}

// A 32-bit float field of a record.
inline int32_t FloatField(float value) { return std::bit_cast<int32_t>(value); }

}  // namespace pixtrel::testing
