#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Exceptions.h"
#include "formats/metafile/MetafileKind.h"
#include "formats/metafile/WMFLoader.h"
#include "formats/metafile/WMFRecords.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/MemBlockStream.h"
#include "streams/MemStream.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/FixtureImages.h"
#include "support/RandomImages.h"
#include "support/RgbPixels.h"
#include "support/RunTool.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

using namespace pixtrel;
using pixtrel::testing::MessageOf;
using pixtrel::testing::RandomImage;
using pixtrel::testing::RgbOf;
using pixtrel::testing::SamePixels;

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Save(const TLinearBitmap& bitmap, const std::string& ext) {
  TMemStream stream;
  WMFLoader().SaveToStream(stream, ext, bitmap, {});
  return pixtrel::testing::StreamBytes(stream);
}

TLinearBitmap Load(const TBytes& bytes, TColor background = MakeColor(255, 255, 255)) {
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  TLinearBitmap bitmap;
  LoadMetafile(stream, background, bitmap);
  return bitmap;
}

std::string LoadError(const TBytes& bytes) {
  return MessageOf([&] { Load(bytes); });
}

TBytes Concat(std::initializer_list<TBytes> parts) {
  TBytes all;
  for (const TBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TBytes LE16(uint16_t value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }
TBytes LE32(uint32_t value) {
  return Concat({LE16(static_cast<uint16_t>(value)), LE16(static_cast<uint16_t>(value >> 16))});
}

TBytes Placeable(int16_t right, int16_t bottom, uint16_t inch) {
  TBytes header(wmf::kPlaceableSize);
  wmf::WritePlaceableHeader(header.data(), {0, 0, right, bottom, inch});
  return header;
}

// A plain header whose size fields the checker makes true again.
TBytes PlainHeader(uint16_t type = 2, uint16_t objects = 0) {
  return Concat({LE16(type), LE16(9), LE16(0x0300), LE32(0), LE16(objects), LE32(0), LE16(0)});
}

TBytes WMFRecord(uint16_t function, const TBytes& params) {
  return Concat({LE32(static_cast<uint32_t>(3 + params.size() / 2)), LE16(function), params});
}

const TBytes kWMFEnd = WMFRecord(wmf::kEndOfFile, {});
const TColor kSand = MakeColor(230, 200, 120);

// An enhanced metafile header: device bounds, frame in hundredths of a millimetre.
TBytes EMFHeader(int32_t boundsRight, int32_t boundsBottom, int32_t frameRight, int32_t frameBottom) {
  TBytes header =
      Concat({LE32(1), LE32(88), LE32(0), LE32(0), LE32(static_cast<uint32_t>(boundsRight)),
              LE32(static_cast<uint32_t>(boundsBottom)), LE32(0), LE32(0), LE32(static_cast<uint32_t>(frameRight)),
              LE32(static_cast<uint32_t>(frameBottom)), LE32(0x464D4520), LE32(0x10000)});
  header.resize(88, 0);
  return header;
}

const TBytes kEMFEnd = Concat({LE32(14), LE32(20), LE32(0), LE32(16), LE32(20)});

TEST(MetafileKindTest, HandBuiltHeadersClassify) {
  struct TCase {
    const char* name;
    TBytes bytes;
    TMetafileKind kind;
  };
  const TCase cases[] = {
      {"placeable", Concat({Placeable(10, 10, 96), PlainHeader()}), TMetafileKind::PlaceableWMF},
      {"plain disk metafile", PlainHeader(2), TMetafileKind::PlainWMF},
      {"plain memory metafile", PlainHeader(1), TMetafileKind::PlainWMF},
      {"enhanced", EMFHeader(9, 9, 264, 264), TMetafileKind::EMF},
      {"placeable key, no header after it", Concat({Placeable(10, 10, 96), TBytes(18, 0x41)}), TMetafileKind::Unknown},
      {"placeable key alone", Placeable(10, 10, 96), TMetafileKind::Unknown},
      {"header record without signature", Concat({LE32(1), LE32(88), TBytes(80, 0)}), TMetafileKind::Unknown},
      {"plain header of a wrong size", Concat({LE16(2), LE16(8), LE16(0x0300), TBytes(12, 0)}), TMetafileKind::Unknown},
      {"GIF", TBytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, TMetafileKind::Unknown},
      {"empty", TBytes{}, TMetafileKind::Unknown},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ClassifyMetafile(c.bytes.data(), c.bytes.size()), c.kind) << c.name;
    if (c.kind == TMetafileKind::Unknown) {
      EXPECT_EQ(LoadError(c.bytes), "Unsupported file format") << c.name;
    }
  }
}

TEST(WMFLoaderTest, RegistryFindsItForBothExtensions) {
  for (const char* ext : {"WMF", "EMF"}) {
    EXPECT_EQ(&BitmapLoaders().FindLoader(ext), &WMFLoader()) << ext;
    EXPECT_EQ(&BitmapLoaders().FindSaver(ext), &WMFLoader()) << ext;
  }
  EXPECT_EQ(WMFLoader().GetLoadFilter(), "Windows metafile (*.wmf,*.emf)|*.wmf;*.emf");
  EXPECT_EQ(WMFLoader().GetSaveFilter(), "Windows Enhanced metafile (*.emf)|*.emf|Windows metafile (*.wmf)|*.wmf");
}

// Saving with an extension that starts with E writes an enhanced metafile, any other a
// placeable Windows metafile; both load back to the saved pixels.
TEST(WMFLoaderTest, TrueColorRoundTripsThroughBothKinds) {
  const TLinearBitmap photo = RandomImage(37, 23, TPixelFormat::Bgr24, 7);
  for (const auto& [ext, kind] : {std::pair{"EMF", TMetafileKind::EMF}, std::pair{"emf", TMetafileKind::EMF},
                                  std::pair{"WMF", TMetafileKind::PlaceableWMF}}) {
    const TBytes bytes = Save(photo, ext);
    EXPECT_EQ(ClassifyMetafile(bytes.data(), bytes.size()), kind) << ext;
    EXPECT_TRUE(SamePixels(Load(bytes), photo)) << ext;
  }
}

// A Windows metafile holds 16-bit coordinates; an enhanced one has no such bound.
TEST(WMFLoaderTest, WritersRefuseWhatTheyCannotHold) {
  const TLinearBitmap wide = pixtrel::testing::Flat(32768, 1, TPixelFormat::Indexed8, 0);
  EXPECT_EQ(MessageOf([&] { Save(wide, "WMF"); }), "Invalid bitmap size");
  EXPECT_EQ(Load(Save(wide, "EMF")).Width(), 32768);
  for (const char* ext : {"WMF", "EMF"})
    EXPECT_EQ(MessageOf([&] { Save(TLinearBitmap(), ext); }), "Invalid bitmap size");
}

TEST(WMFLoaderTest, FewColorsLoadAsIndexedInOrderOfFirstAppearance) {
  TLinearBitmap drawing(5, 3, TPixelFormat::Indexed8);
  drawing.Palette()[7] = {0, 0, 200};
  drawing.Palette()[9] = {10, 200, 30};
  drawing.Palette()[200] = {255, 0, 0};
  const uint8_t indexes[3][5] = {{9, 9, 7, 7, 7}, {200, 7, 9, 9, 9}, {7, 7, 7, 200, 200}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) drawing.Row(y)[x] = indexes[y][x];

  for (const char* ext : {"WMF", "EMF"}) {
    const TLinearBitmap loaded = Load(Save(drawing, ext));
    ASSERT_EQ(loaded.PixelFormat(), TPixelFormat::Indexed8) << ext;
    EXPECT_EQ(RgbOf(loaded), RgbOf(drawing)) << ext;
    EXPECT_EQ(loaded.Palette()[0], drawing.Palette()[9]) << ext;
    EXPECT_EQ(loaded.Palette()[1], drawing.Palette()[7]) << ext;
    EXPECT_EQ(loaded.Palette()[2], drawing.Palette()[200]) << ext;
    EXPECT_EQ(loaded.Palette()[3], (TPaletteEntry{0, 0, 0})) << ext;
  }
}

TEST(WMFLoaderTest, GrayDrawingLoadsAsGrayImage) {
  TLinearBitmap gray(6, 4, TPixelFormat::Bgr24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      gray.SetPixelColor(x, y, MakeColor(uint8_t(40 * y + x), uint8_t(40 * y + x), uint8_t(40 * y + x)));
  for (const char* ext : {"WMF", "EMF"}) {
    const TLinearBitmap loaded = Load(Save(gray, ext));
    ASSERT_EQ(loaded.PixelFormat(), TPixelFormat::Indexed8) << ext;
    EXPECT_TRUE(loaded.IsGrayScale()) << ext;
    EXPECT_EQ(loaded.Row(3)[5], 125) << ext;
    EXPECT_EQ(RgbOf(loaded), RgbOf(gray)) << ext;
  }
}

// A metafile that draws nothing shows only the colour it is drawn on, the loader's background.
TEST(WMFLoaderTest, EmptyMetafilesShowTheBackground) {
  const TColor background = MakeColor(10, 20, 30);
  struct TCase {
    const char* name;
    TBytes bytes;
    TColor expected;
  };
  const TCase cases[] = {
      {"WMF", Concat({Placeable(36, 18, 72), PlainHeader(), kWMFEnd}), background},
      {"EMF", Concat({EMFHeader(47, 23, 1269, 634), kEMFEnd}), background},
  };
  for (const TCase& c : cases) {
    const TLinearBitmap loaded = Load(c.bytes, background);
    EXPECT_EQ(loaded.Width(), 48) << c.name;
    EXPECT_EQ(loaded.Height(), 24) << c.name;
    ASSERT_EQ(loaded.PixelFormat(), TPixelFormat::Indexed8) << c.name;
    EXPECT_EQ(loaded.GetPixelColor(47, 23), c.expected) << c.name;
  }
}

TEST(WMFLoaderTest, EscapeRecordsAreDroppedBeforePlaying) {
  const TLinearBitmap photo = RandomImage(9, 5, TPixelFormat::Bgr24, 3);
  TBytes bytes = Save(photo, "WMF");
  const size_t firstRecord = wmf::kPlaceableSize + wmf::kHeaderSize;
  const TBytes escape = WMFRecord(wmf::kEscape, TBytes(40, 0xEE));
  bytes.insert(bytes.begin() + firstRecord, escape.begin(), escape.end());

  const wmf::TCheckedWMF checked = wmf::CheckWMF(bytes.data(), bytes.size());
  EXPECT_EQ(checked.bytes.size(), bytes.size() - escape.size());
  EXPECT_EQ(ReadLE16(checked.bytes.data() + firstRecord + 4), wmf::kSetWindowOrg);
  EXPECT_EQ(ReadLE32(checked.bytes.data() + wmf::kPlaceableSize + 6) * 2, checked.bytes.size() - wmf::kPlaceableSize);
  EXPECT_EQ(RgbOf(Load(bytes)), RgbOf(photo));
}

TEST(WMFLoaderTest, BrokenFilesRaiseClearErrors) {
  const TLinearBitmap photo = RandomImage(9, 5, TPixelFormat::Bgr24, 3);
  const TBytes wmfFile = Save(photo, "WMF");
  const TBytes emfFile = Save(photo, "EMF");
  const TBytes wmfHead = Concat({Placeable(9, 5, 96), PlainHeader()});
  // A picture of 30000 x 30000 pixels: within the pixel limit and described by enough bytes,
  // but larger than a bitmap can be. Its last record runs past the end.
  const TBytes emfComment = Concat({LE32(70), LE32(60000), TBytes(60000 - 8, 0)});
  const TBytes emfLargeAndCut = Concat({EMFHeader(29999, 29999, 793749, 793749), emfComment, LE32(70), LE32(1000)});

  struct TCase {
    const char* name;
    TBytes bytes;
    const char* message;
  };
  const TCase cases[] = {
      {"WMF cut inside its bitmap", TBytes(wmfFile.begin(), wmfFile.end() - 10), "Read less than expected"},
      {"WMF record of two words", Concat({wmfHead, LE32(2), LE16(0x0103), kWMFEnd}), "Unsupported file format"},
      {"WMF picture beyond the image limit", Concat({Placeable(32767, 32767, 1), PlainHeader(), kWMFEnd}),
       "Out of memory"},
      {"EMF cut inside its bitmap", TBytes(emfFile.begin(), emfFile.end() - 30), "Read less than expected"},
      {"EMF record of four bytes", Concat({EMFHeader(9, 9, 264, 264), LE32(70), LE32(4), kEMFEnd}),
       "Unsupported file format"},
      {"EMF picture beyond the image limit", Concat({EMFHeader(9, 9, 2000000000, 2000000000), kEMFEnd}),
       "Out of memory"},
      // The records are walked before the picture is made.
      {"EMF record past the end of a large picture", emfLargeAndCut, "Read less than expected"},
  };
  for (const TCase& c : cases) EXPECT_EQ(LoadError(c.bytes), c.message) << c.name;
}

// A record that cannot be played is left out and the rest of the file drawn: the file draws
// what it draws without that record.
TEST(WMFLoaderTest, BadRecordsAreLeftOut) {
  const TLinearBitmap photo = RandomImage(9, 5, TPixelFormat::Bgr24, 3);
  const TBytes wmfFile = Save(photo, "WMF");
  const TBytes emfFile = Save(photo, "EMF");
  // A stretched bitmap whose header declares 30000 x 30000 pixels in a few bytes.
  const TBytes hugeBitmap =
      Concat({LE32(40), LE32(30000), LE32(30000), LE16(1), LE16(24), TBytes(24, 0), TBytes(64, 0)});
  // A 1 x 1 true-colour bitmap whose header declares a colour table of 2^32 - 256 entries.
  const TBytes hugeColorTable = Concat({LE32(40), LE32(1), LE32(1), LE16(1), LE16(24), LE32(0), LE32(4), LE32(3780),
                                        LE32(3780), LE32(0xFFFFFF00), LE32(0), TBytes(4, 0)});
  const size_t wmfRecords = wmf::kPlaceableSize + wmf::kHeaderSize;
  const auto wmfWith = [&](const TBytes& record) {
    TBytes bytes = wmfFile;
    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(wmfRecords), record.begin(), record.end());
    return bytes;
  };
  // The saved bitmap record again, its bitmap's offset moved far outside the record.
  const uint32_t emfBitmapBytes = ReadLE32(emfFile.data() + 88 + 4);
  TBytes emfBadBitmap(emfFile.begin() + 88, emfFile.begin() + 88 + emfBitmapBytes);
  ASSERT_GE(emfBadBitmap.size(), 52U);
  const TBytes farOffset = LE32(0x7FFFFFF0);
  std::copy(farOffset.begin(), farOffset.end(), emfBadBitmap.begin() + 48);
  TBytes emfWithBadBitmap = emfFile;
  emfWithBadBitmap.insert(emfWithBadBitmap.begin() + 88 + emfBitmapBytes, emfBadBitmap.begin(), emfBadBitmap.end());

  struct TCase {
    const char* name;
    TBytes bytes;
  };
  const TCase cases[] = {
      {"WMF bitmap larger than its record", wmfWith(WMFRecord(wmf::kStretchDIB, Concat({TBytes(22, 0), hugeBitmap})))},
      {"WMF bitmap declaring a colour table its record cannot hold",
       wmfWith(WMFRecord(wmf::kStretchDIB, Concat({TBytes(22, 0), hugeColorTable})))},
      {"WMF polygon longer than its record", wmfWith(WMFRecord(0x0324, Concat({LE16(500), TBytes(8, 0)})))},
      {"WMF state restored before any was saved", wmfWith(WMFRecord(wmf::kRestoreDC, LE16(0xFFFF)))},
      {"EMF bitmap outside its record", emfWithBadBitmap},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLinearBitmap loaded;
    EXPECT_EQ(MessageOf([&] { loaded = Load(c.bytes); }), "");
    EXPECT_EQ(RgbOf(loaded), RgbOf(photo));
  }

  // short_colour_table.emf: a 10 x 10 bitmap declaring 256 colours with 100 in its record, then
  // a red square beside it.
  const TLinearBitmap table =
      Load(pixtrel::testing::ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/metafile/short_colour_table.emf"));
  ASSERT_EQ(table.Width(), 20);
  for (int32_t y = 0; y < 10; ++y) {
    EXPECT_EQ(table.GetPixelColor(5, y), MakeColor(255, 255, 255)) << y;
    EXPECT_EQ(table.GetPixelColor(15, y), MakeColor(255, 0, 0)) << y;
  }
}

// A picture far larger than its file can describe is refused before it is made: an EMF frame
// of 20291217 x 17 pixels in 168 bytes, a placeable WMF of 200 x 150 units at one unit an inch
// in 66 bytes.
TEST(WMFLoaderTest, PicturesFarLargerThanTheirFileAreRefused) {
  for (const char* name : {"huge_frame_small_file.emf", "inch_one.wmf"}) {
    const TBytes bytes = pixtrel::testing::ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/metafile/" + name);
    EXPECT_EQ(LoadError(bytes), "Invalid bitmap size") << name;
  }
}

// Vector drawing is played, placeable or plain, on the loader's background: a window of 80 x 60
// units with a red rectangle from (10, 10) to (70, 50), blue lines, an ellipse, polygons and
// text (made by tests/data/fuzz/make_metafile_corpora.py).
TEST(WMFLoaderTest, VectorDrawingIsPlayed) {
  for (const char* name : {"placeable_vector.wmf", "plain_vector.wmf"}) {
    const TLinearBitmap loaded =
        Load(pixtrel::testing::ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/fuzz/WMFFuzz/" + name), kSand);
    const auto at = [&](int x, int y) {
      return loaded.GetPixelColor(x * loaded.Width() / 80, y * loaded.Height() / 60);
    };
    EXPECT_EQ(at(60, 45), MakeColor(200, 30, 30)) << name;
    EXPECT_EQ(at(78, 30), kSand) << name;
    EXPECT_EQ(loaded.PixelFormat(), TPixelFormat::Indexed8) << name;
  }
}

// The Windows metafile we write is read the same by independent readers: ImageMagick renders
// it to the saved pixels, Pillow finds its placeable header with the picture's bounds.
TEST(WMFLoaderTest, OtherReadersReadOurWindowsMetafile) {
  pixtrel::testing::TempDir folder;
  const TLinearBitmap photo = RandomImage(31, 17, TPixelFormat::Bgr24, 11);
  const std::string path = folder.File("photo.wmf");
  pixtrel::testing::WriteFileBytes(path, Save(photo, "WMF"));
  const std::string ppm = pixtrel::testing::RunTool({"convert", "-density", "96", path, "-depth", "8", "ppm:-"});
  EXPECT_EQ(pixtrel::testing::ParsePnm(ppm), RgbOf(photo));
  const std::string pillow = pixtrel::testing::RunTool(
      {"/usr/bin/python3", "-c",
       "import sys; from PIL import Image; im = Image.open(sys.argv[1]); print(im.format, im.info['wmf_bbox'])", path});
  EXPECT_EQ(pillow, "WMF (0, 0, 31, 17)\n");
}

}  // namespace

namespace {

TBytes Words(std::initializer_list<int16_t> values) {
  TBytes bytes;
  for (int16_t value : values) {
    const TBytes word = LE16(static_cast<uint16_t>(value));
    bytes.insert(bytes.end(), word.begin(), word.end());
  }
  return bytes;
}

TBytes ColorRef(TColor color) { return {RedOf(color), GreenOf(color), BlueOf(color), 0}; }

TBytes CreatePen(int16_t width, TColor color) {
  return WMFRecord(0x02FA, Concat({Words({0, width, 0}), ColorRef(color)}));
}
TBytes CreateBrush(TColor color) { return WMFRecord(0x02FC, Concat({Words({0}), ColorRef(color), Words({0})})); }
TBytes SelectObject(int16_t slot) { return WMFRecord(0x012D, Words({slot})); }
TBytes Line(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return Concat({WMFRecord(0x0214, Words({y0, x0})), WMFRecord(0x0213, Words({y1, x1}))});
}
TBytes Rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  return WMFRecord(0x041B, Words({bottom, right, top, left}));
}
TBytes Dot(int16_t x, int16_t y) { return WMFRecord(0x041F, Concat({ColorRef(MakeColor(1, 2, 3)), Words({y, x})})); }
TBytes Window(int16_t width, int16_t height) {
  return Concat({WMFRecord(wmf::kSetWindowOrg, Words({0, 0})), WMFRecord(wmf::kSetWindowExt, Words({height, width}))});
}
TBytes Repeated(const TBytes& records, int times) {
  TBytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), records.begin(), records.end());
  return all;
}

TBytes PlaceableWMF(int16_t right, int16_t bottom, const TBytes& records) {
  return Concat({Placeable(right, bottom, 96), PlainHeader(2, 8), records, kWMFEnd});
}

// Small files that would keep the player's raster device busy for minutes: a picture 192
// times wider than its drawing stretches a 20-unit pen to thousands of pixels (one such line
// took 44 s), or the same shapes and fills are drawn over and over.
TEST(WMFLoaderTest, DrawingFarCostlierThanThePictureIsRefused) {
  const TBytes thickPen = Concat({CreatePen(20, MakeColor(0, 0, 255)), SelectObject(0)});
  const TBytes flood = WMFRecord(0x0419, Concat({Words({0}), ColorRef(0), Words({30, 40})}));
  struct TCase {
    const char* name;
    TBytes bytes;
  };
  const TCase cases[] = {
      {"thick pen on a stretched picture",
       PlaceableWMF(15360, 80, Concat({Window(80, 60), thickPen, Line(0, 0, 80, 60)}))},
      {"the picture filled a hundred times", PlaceableWMF(400, 300, Repeated(Rectangle(0, 0, 400, 300), 100))},
      {"flood fills over and over", PlaceableWMF(400, 300, Concat({Rectangle(0, 0, 400, 300), Repeated(flood, 100)}))},
  };
  for (const TCase& c : cases) EXPECT_EQ(LoadError(c.bytes), "Metafile drawing exceeds the load limits") << c.name;
}

// What a real drawing asks for stays inside the budget: thick pens and shapes layered many
// times over are drawn, on the loader's background. The two dots at the corners make the
// drawing's extent (which the player maps onto the picture) the whole picture.
TEST(WMFLoaderTest, OrdinaryDrawingIsDrawnOnTheBackground) {
  const TColor blue = MakeColor(0, 0, 255);
  const TColor green = MakeColor(0, 160, 0);
  const TBytes records = Concat({Dot(0, 0), Dot(399, 299), CreateBrush(green), SelectObject(0), CreatePen(12, blue),
                                 SelectObject(1), Repeated(Rectangle(10, 10, 390, 150), 20), Line(20, 250, 380, 250)});
  const TLinearBitmap loaded = Load(PlaceableWMF(400, 300, records), kSand);
  ASSERT_EQ(loaded.Width(), 400);
  EXPECT_EQ(loaded.GetPixelColor(200, 80), green);
  EXPECT_EQ(loaded.GetPixelColor(200, 10), blue);
  EXPECT_EQ(loaded.GetPixelColor(200, 254), blue);
  EXPECT_EQ(loaded.GetPixelColor(200, 270), kSand);
  EXPECT_EQ(loaded.GetPixelColor(395, 200), kSand);
}

TBytes CreateFont(int16_t height, const std::string& face) {
  return WMFRecord(0x02FB, Concat({Words({height, 0, 0, 0, 700}), TBytes(8, 0), TBytes(face.begin(), face.end()),
                                   TBytes(2 - face.size() % 2, 0)}));
}
TBytes TextOut(const std::string& text, int16_t x, int16_t y) {
  TBytes characters(text.begin(), text.end());
  characters.resize((text.size() + 1) / 2 * 2, 0);
  return WMFRecord(wmf::kTextOut, Concat({Words({static_cast<int16_t>(text.size())}), characters, Words({y, x})}));
}
TBytes ExtTextOut(const std::string& text, int16_t x, int16_t y) {
  TBytes characters(text.begin(), text.end());
  characters.resize((text.size() + 1) / 2 * 2, 0);
  return WMFRecord(wmf::kExtTextOut, Concat({Words({y, x, static_cast<int16_t>(text.size()), 0}), characters}));
}
const TColor kTextRed = MakeColor(200, 0, 0);
const TBytes kRedText = WMFRecord(0x0209, ColorRef(kTextRed));

// How many records of Function the checker passes on to the player.
int PlayedRecords(const TBytes& file, uint16_t function) {
  const wmf::TCheckedWMF checked = wmf::CheckWMF(file.data(), file.size());
  int count = 0;
  for (size_t at = wmf::kPlaceableSize + wmf::kHeaderSize; at < checked.bytes.size();
       at += ReadLE32(&checked.bytes[at]) * 2)
    count += ReadLE16(&checked.bytes[at + 4]) == function ? 1 : 0;
  return count;
}

// Pixels of the given colour in the rectangle Left ... Right - 1, Top ... Bottom - 1.
int InkIn(const TLinearBitmap& picture, TColor color, int left, int top, int right, int bottom) {
  int ink = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) ink += picture.GetPixelColor(x, y) == color ? 1 : 0;
  return ink;
}

// Text in a selected font is drawn in the text colour where it is placed (a 200 x 100 picture,
// text from (20, 20) with its top there), both kinds of text record.
TEST(WMFLoaderTest, TextInASelectedFontIsDrawn) {
  for (const auto& [name, text] :
       {std::pair{"text", TextOut("Hello", 20, 20)}, std::pair{"extended text", ExtTextOut("Hello", 20, 20)}}) {
    const TBytes file = PlaceableWMF(
        200, 100, Concat({Dot(0, 0), Dot(199, 99), CreateFont(40, "Arial"), SelectObject(0), kRedText, text}));
    const TLinearBitmap loaded = Load(file, kSand);
    EXPECT_GT(InkIn(loaded, kTextRed, 20, 20, 120, 60), 300) << name;
    EXPECT_EQ(InkIn(loaded, kTextRed, 0, 0, 200, 18) + InkIn(loaded, kTextRed, 130, 0, 200, 100), 0) << name;
    EXPECT_EQ(loaded.GetPixelColor(150, 80), kSand) << name;
  }
}

// The player reads the selected font without looking whether there is one: text is passed on
// only while a font that still exists is selected, and the rest of the picture is drawn.
TEST(WMFLoaderTest, TextWithoutAFontIsDropped) {
  const TBytes font = CreateFont(40, "Arial");
  const TBytes pen = CreatePen(1, 0);
  const TBytes text = TextOut("Hello", 20, 20);
  struct TCase {
    const char* name;
    TBytes records;
    int texts;
  };
  const TCase cases[] = {
      {"no font made", Concat({pen, SelectObject(0), text}), 0},
      {"font made, a pen selected", Concat({font, pen, SelectObject(1), text}), 0},
      {"font selected, then deleted", Concat({font, SelectObject(0), WMFRecord(wmf::kDeleteObject, Words({0})), text}),
       0},
      {"font deleted, its slot taken by a pen and selected",
       Concat({font, SelectObject(0), WMFRecord(wmf::kDeleteObject, Words({0})), pen, SelectObject(0), text}), 0},
      {"font selected after a saved state, the state restored",
       Concat(
           {WMFRecord(wmf::kSaveDC, {}), font, SelectObject(0), text, WMFRecord(wmf::kRestoreDC, Words({-1})), text}),
       1},
      {"state restored to a numbered level",
       Concat({font, SelectObject(0), WMFRecord(wmf::kSaveDC, {}), WMFRecord(wmf::kRestoreDC, Words({1})), text}), 0},
      {"font saved with the state and restored",
       Concat({font, SelectObject(0), WMFRecord(wmf::kSaveDC, {}), pen, SelectObject(1),
               WMFRecord(wmf::kRestoreDC, Words({-1})), text}),
       1},
      {"second font in the slot after the first", Concat({pen, font, SelectObject(1), ExtTextOut("Hi", 5, 5)}), 1},
      {"text longer than its record",
       Concat({font, SelectObject(0), WMFRecord(wmf::kTextOut, Words({200, 0x4141, 0, 0}))}), 0},
      {"extended text longer than its record",
       Concat({font, SelectObject(0), WMFRecord(wmf::kExtTextOut, Words({0, 0, 9, 6, 0, 0, 5, 5, 0x4141}))}), 0},
  };
  for (const TCase& c : cases) {
    const TBytes file = PlaceableWMF(200, 100, Concat({Dot(0, 0), Dot(199, 99), kRedText, c.records}));
    EXPECT_EQ(PlayedRecords(file, wmf::kTextOut) + PlayedRecords(file, wmf::kExtTextOut), c.texts) << c.name;
    const TLinearBitmap loaded = Load(file, kSand);
    EXPECT_EQ(loaded.GetPixelColor(150, 80), kSand) << c.name;
    // Text drawn after a saved state comes in the player's default colour, so any mark counts.
    const int marks = 110 * 50 - InkIn(loaded, kSand, 15, 15, 125, 65);
    EXPECT_EQ(marks > 0, c.texts > 0) << c.name;
  }
}

// A face name that fills its record without ending is cut to 31 characters and ended, so the
// player reads no further than the record; the text is still drawn.
TEST(WMFLoaderTest, FontRecordsReachThePlayerWithAnEndedFaceName) {
  const TBytes unendedFont = WMFRecord(0x02FB, Concat({Words({40, 0, 0, 0, 700}), TBytes(8, 0), TBytes(62, 'A')}));
  const TBytes file = PlaceableWMF(
      200, 100, Concat({Dot(0, 0), Dot(199, 99), unendedFont, SelectObject(0), kRedText, TextOut("Hello", 20, 20)}));
  const wmf::TCheckedWMF checked = wmf::CheckWMF(file.data(), file.size());
  const size_t fontRecord = wmf::kPlaceableSize + wmf::kHeaderSize + 2 * 14;
  ASSERT_EQ(ReadLE16(&checked.bytes[fontRecord + 4]), 0x02FB);
  EXPECT_EQ(ReadLE32(&checked.bytes[fontRecord]), 28u);
  EXPECT_EQ(checked.bytes[fontRecord + 6 + 18 + 30], 'A');
  EXPECT_EQ(checked.bytes[fontRecord + 6 + 18 + 31], 0);
  EXPECT_GT(InkIn(Load(file, kSand), kTextRed, 20, 20, 120, 60), 300);
}

// The player's cost of a saved state grows with the states it holds: saves beyond a depth no
// drawing needs are left out (many_saved_states.wmf saves 3000 times, then draws a red
// rectangle, which the player stretches over the picture).
TEST(WMFLoaderTest, SavedStatesAreBoundedInDepth) {
  const TBytes file =
      pixtrel::testing::ReadFileBytes(std::string(PIXTREL_TEST_DATA) + "/metafile/many_saved_states.wmf");
  EXPECT_EQ(PlayedRecords(file, wmf::kSaveDC), 1024);
  const TLinearBitmap loaded = Load(file, kSand);
  EXPECT_EQ(loaded.GetPixelColor(loaded.Width() / 2, loaded.Height() / 2), MakeColor(255, 0, 0));
}

}  // namespace
