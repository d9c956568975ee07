// Large images decode with inflating on one thread and unfiltering on another: the pixels and
// every error must be those of the one-thread decode.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "formats/png/PNGLoader.h"
#include "formats/png/PNGTestFiles.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "streams/Adler32.h"
#include "streams/Deflate.h"
#include "streams/MemStream.h"
#include "support/StreamBytes.h"

using namespace pixtrel;
using namespace pixtrel::png::testing;
using pixtrel::testing::StreamBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// Big enough to take the two-thread path, small enough to decode in a blink.
constexpr int kWidth = 1100, kHeight = 1000;

struct Decoded {
  std::string error;  // empty when the load succeeded
  Bytes pixels, alpha;
  bool released = false;  // no image left behind after an error
};

Decoded Decode(const Bytes& file, int32_t processors) {
  ProcessorCountOverride count(processors);
  TLinearBitmap bitmap;
  Decoded out;
  TMemStream stream;
  stream.Write(file.data(), static_cast<int32_t>(file.size()));
  stream.Seek(0);
  TPNGLoadFindings found;
  try {
    found = LoadPNG(stream, TPNGLoadOptions{.KeepExtras = true}, bitmap);
  } catch (const Exception& e) {
    out.error = e.Message();
    out.released = bitmap.Pixels() == nullptr;
    return out;
  }
  const size_t row = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.PixelSize());
  for (int32_t y = 0; y < bitmap.Height(); ++y) out.pixels.insert(out.pixels.end(), bitmap.Row(y), bitmap.Row(y) + row);
  if (found.AlphaBitmap)
    for (int32_t y = 0; y < found.AlphaBitmap->Height(); ++y)
      out.alpha.insert(out.alpha.end(), found.AlphaBitmap->Row(y), found.AlphaBitmap->Row(y) + kWidth);
  return out;
}

TLinearBitmap NoisyImage(TPixelFormat format) {
  TLinearBitmap bitmap(kWidth, kHeight, format);
  std::mt19937 random(11);
  for (int32_t y = 0; y < kHeight; ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < kWidth * bitmap.PixelSize(); ++i)
      row[i] = static_cast<uint8_t>(i / 7 + y * 3 + random() % 16);
  }
  return bitmap;
}

Bytes SaveOurs(const TLinearBitmap& image, bool withAlpha) {  // adaptive filters
  TPNGSaveOptions png;
  if (withAlpha) {
    auto alpha = std::make_shared<TLinearBitmap>(kWidth, kHeight, TPixelFormat::Indexed8);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) alpha->Row(y)[x] = static_cast<uint8_t>(x ^ y);
    png.AlphaBitmap = std::move(alpha);
  }
  TSaveOptions options;
  options.Put(std::move(png));
  TMemStream stream;
  TPNGLoader().SaveToStream(stream, "PNG", image, options);
  return StreamBytes(stream);
}

// Made once: encoding takes most of these tests' time under ThreadSanitizer.
const TLinearBitmap& ColorImage() {
  static const TLinearBitmap image = NoisyImage(TPixelFormat::Bgr24);
  return image;
}
const Bytes& ColorFile() {
  static const Bytes file = SaveOurs(ColorImage(), false);
  return file;
}

// An 8-bit grey image of noise, in stored deflate blocks, whose rows all use the Sub filter but
// row `badFilterRow`, which names filter 7. When `cutRow` is below the height, the file ends
// about where that row's data lies.
Bytes GrayFileWithBadFilter(uint32_t badFilterRow, uint32_t cutRow) {
  Bytes raw;
  std::mt19937 random(3);
  for (uint32_t y = 0; y < kHeight; ++y) {
    raw.push_back(y == badFilterRow ? 7 : 1);
    for (int x = 0; x < kWidth; ++x) raw.push_back(static_cast<uint8_t>(random()));
  }
  TMemStream compressed;
  {
    TDeflateStream deflate(compressed, TDeflateStream::kModeCompress);
    deflate.SetMethod(TDeflateStream::kMethodStored);  // noise would not compress anyway
    deflate.Write(raw.data(), static_cast<int32_t>(raw.size()));
    deflate.Finish();
  }
  Bytes idat = {0x78, 0x01};
  const Bytes body = StreamBytes(compressed);
  idat.insert(idat.end(), body.begin(), body.end());
  TAdler32 adler;
  AdlerInit(adler);
  AdlerUpdate(adler, raw.data(), raw.size());
  uint8_t trailer[4];
  png::WriteBE32(trailer, AdlerChecksum(adler));
  idat.insert(idat.end(), trailer, trailer + 4);

  Bytes header(13, 0);
  png::WriteBE32(&header[0], kWidth);
  png::WriteBE32(&header[4], kHeight);
  header[8] = 8;  // depth; colour type 0 (grey), no interlace
  Bytes file = JoinChunks({{"IHDR", header}, {"IDAT", idat}, {"IEND", {}}});
  if (cutRow < kHeight) file.resize(8 + 25 + 8 + 2 + body.size() * cutRow / kHeight);
  return file;
}

// Slows the converting thread down over rows 290..299 (29% of 1000 rows), so that the inflating
// thread gets well ahead of it there.
class TStallAt29Percent : public TProgressReceiver {
public:
  void ProgressUpdate(int32_t progress) override {
    if (progress == 29) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
};

}  // namespace

TEST(PNGLargeDecode, PixelsMatchTheOneThreadDecode) {
  const TLinearBitmap& rgb = ColorImage();
  const Bytes& color = ColorFile();
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"colour", color},
      {"colour with alpha", SaveOurs(rgb, true)},
      {"16-bit grey", SaveOurs(NoisyImage(TPixelFormat::Gray16), false)},
      {"grey, Sub filter", GrayFileWithBadFilter(kHeight, kHeight)},
  };
  for (const auto& c : cases) {
    const Decoded one = Decode(c.file, 1), two = Decode(c.file, 2);
    ASSERT_EQ(one.error, "") << c.name;
    ASSERT_EQ(two.error, "") << c.name;
    EXPECT_TRUE(two.pixels == one.pixels) << c.name;  // == rather than EXPECT_EQ: no megabyte dumps
    EXPECT_TRUE(two.alpha == one.alpha) << c.name;
  }
  // And the decode is right, not only the same: the colour image comes back as it was saved.
  const Decoded back = Decode(color, 2);
  ASSERT_EQ(back.pixels.size(), size_t{kWidth} * kHeight * 3);
  EXPECT_EQ(std::memcmp(back.pixels.data(), rgb.Pixels(), back.pixels.size()), 0);
}

TEST(PNGLargeDecode, ErrorsOfEitherThreadMatchTheOneThreadDecode) {
  auto chunks = SplitChunks(ColorFile());
  const size_t idat = FindChunk(chunks, "IDAT");
  auto editedIdat = [&](auto change) {
    auto edited = chunks;
    change(edited[idat].data);
    return JoinChunks(edited);
  };
  struct Case {
    const char* name;
    Bytes file;
    const char* message;  // of the one-thread decode, as before the second thread existed
  } cases[] = {
      // Raised while unfiltering, with the inflating thread running ahead.
      {"bad filter type mid-image", GrayFileWithBadFilter(600, kHeight), "Invalid PNG data"},
      // The unfiltering error comes first even though the file ends 30 rows further on: past the
      // one-thread decode's read-ahead, but where the inflating thread has failed already while
      // the converting one stalled.
      {"bad filter type, then the file ends", GrayFileWithBadFilter(300, 330), "Invalid PNG data"},
      // Raised while inflating.
      {"file ends mid-image", GrayFileWithBadFilter(kHeight, 500), "Read less than expected"},
      {"corrupt deflate data", editedIdat([](Bytes& d) { std::memset(&d[d.size() / 2], 0xFF, 64); }),
       "Error in compressed data"},
      {"cut short between chunks", editedIdat([](Bytes& d) { d.resize(d.size() / 2); }), "Invalid PNG data"},
  };
  TStallAt29Percent stall;
  TProgressReceiver* const previousReceiver = SetProgressReceiver(&stall);
  for (const Case& c : cases) {
    const Decoded one = Decode(c.file, 1), two = Decode(c.file, 2);
    EXPECT_EQ(one.error, c.message) << c.name;
    EXPECT_EQ(two.error, one.error) << c.name;
    EXPECT_TRUE(two.released) << c.name;
  }
  SetProgressReceiver(previousReceiver);
}
