#pragma once
// Looking at what an enhanced metafile drew: playing a test file onto white and reading its
// pixels back as colours, as rows of characters or as the box one colour fills.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/metafile/EMFReader.h"
#include "formats/metafile/EMFRecordWriter.h"
#include "formats/metafile/EMFTestRecords.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"

namespace pixtrel::testing {

inline constexpr TColor kProbeWhite = MakeColor(255, 255, 255);

inline TLinearBitmap RenderOnWhite(const std::vector<uint8_t>& bytes) {
  TLinearBitmap picture;
  RenderEMF(bytes.data(), bytes.size(), kProbeWhite, picture);
  return picture;
}

inline TLinearBitmap RenderOnWhite(const TEMFWriter& writer) { return RenderOnWhite(writer.Bytes()); }

// A file of tests/data/metafile.
inline TLinearBitmap RenderFixture(const std::string& name) {
  return RenderOnWhite(ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/metafile/" + name));
}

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

// The pixels of one colour: how many, and the box Left ... Right - 1, Top ... Bottom - 1 they
// fill (empty when there are none).
struct TColorBox {
  int64_t count = 0;
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  int32_t Width() const { return count ? right - left : 0; }
  int32_t Height() const { return count ? bottom - top : 0; }
};

inline TColorBox BoxOf(const TLinearBitmap& picture, TColor color) {
  TColorBox box;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (PixelOf(picture, x, y) != color) continue;
      ++box.count;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

// A file a test builds to be refused, and the message it must be refused with.
struct TRefusedFile {
  const char* name;
  TEMFWriter writer;
  std::string message;
};

// A small picture's file with the records Build writes.
template <class Build>
TEMFWriter WriterOf(Build build) {
  TEMFWriter writer(10, 10);
  build(writer);
  return writer;
}

inline void ExpectRefused(std::span<const TRefusedFile> cases) {
  for (const TRefusedFile& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageOf([&] { RenderOnWhite(c.writer); }), c.message);
  }
}

// What a file is refused with when its drawing would cost far more than its picture.
inline const std::string kDrawingLimitMessage = "Metafile drawing exceeds the load limits";

// A small picture's file (WriterOf) with a record that cannot be played.
struct TBadRecord {
  const char* name;
  TEMFWriter writer;
};

// A black square from (2, 2) to (6, 6), drawn after a bad record.
inline void AppendSquare(TEMFWriter& writer) {
  writer.Record(kSelectObject, {kBlackBrush}).Record(kSelectObject, {kNullPen}).Record(kRectangle, {2, 2, 6, 6});
}

// Each bad record is left out and the rest of its file drawn: with the square after it, the
// file draws the square alone.
inline void ExpectSkipped(std::span<const TBadRecord> cases) {
  TEMFWriter square(10, 10);
  AppendSquare(square);
  const std::vector<std::string> expected = SketchOf(RenderOnWhite(square));
  for (const TBadRecord& c : cases) {
    SCOPED_TRACE(c.name);
    TEMFWriter writer = c.writer;
    AppendSquare(writer);
    TLinearBitmap picture;
    EXPECT_EQ(MessageOf([&] { picture = RenderOnWhite(writer); }), "");
    EXPECT_EQ(SketchOf(picture), expected);
  }
}

}  // namespace pixtrel::testing
