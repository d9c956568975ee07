// EXIF and IPTC through load, edit and save, checked with exiftool; the segment order of a
// save; the info box text; the map address.
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "formats/jpeg/JPEGDocumentMetadata.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/jpeg/JPEGMapAddress.h"
#include "formats/jpeg/JPEGSegments.h"
#include "formats/jpeg/JPEGTestSupport.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/FileStream.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

using pixtrel::testing::ReadFileBytes;
using test::JPEGFixture;

// exiftool's "-GROUP:Tag=value" lines for a file (numbers as numbers).
std::string ExifToolLines(const std::string& path) {
  // The -G1 groups (IFD0, ExifIFD, GPS, IPTC, File) are what the expected lines below match on; -n
  // prints GPS positions as decimal degrees rather than degrees, minutes and seconds, and -a keeps
  // duplicate tags, so a tag written twice shows up twice.
  return test::RunTool({"exiftool", "-args", "-G1", "-n", "-a", path});
}

bool HasLine(const std::string& lines, const std::string& line) {
  // A line matches only whole: it must end in a newline and either follow one or start the text,
  // so "-IFD0:Make=Test" does not match "-IFD0:Make=Testmaker".
  return lines.find("\n" + line + "\n") != std::string::npos || lines.rfind(line + "\n", 0) == 0;
}

TLinearBitmap LoadFixture(const std::string& name) {
  TFileStream stream(JPEGFixture(name), OpenRead);
  TLinearBitmap bitmap;
  LoadJPEG(stream, {}, bitmap);
  return bitmap;
}

// Loads, edits the size, and saves a document the way the document window does.
std::string SaveDocument(const test::TempDir& folder, const std::string& name,
                         const std::shared_ptr<TJPEGMetadata>& metadata, int newWidth, int newHeight) {
  // The pixels always come from tagged.jpg; the metadata argument alone decides what is written,
  // and the new canvas size is what the EXIF size tags are expected to follow.
  TLinearBitmap bitmap = LoadFixture("tagged.jpg");
  bitmap.ResizeCanvas(newWidth, newHeight, 0, 0, 0);
  const std::string path = folder.File(name);
  SaveDocumentImage(bitmap, path, metadata, {});
  return path;
}

TEST(JPEGMetadata, KeptThroughLoadAndSave) {
  test::TempDir folder;
  std::shared_ptr<TJPEGMetadata> metadata = ReadDocumentMetadata(JPEGFixture("tagged.jpg"));
  ASSERT_NE(metadata, nullptr);
  // OtherFormatsIgnoreTheMetadata shows that tagged.jpg has no ImageDescription, so the expected
  // "holiday photo" can only come from the saved file's name without its extension.
  const std::string saved = SaveDocument(folder, "holiday photo.jpg", metadata, 40, 30);

  const std::string lines = ExifToolLines(saved);
  for (const char* expected : {"-GPS:GPSLatitude=59.93863", "-GPS:GPSLatitudeRef=N", "-GPS:GPSLongitude=30.31413",
                               "-IPTC:Keywords=river, bridge", "-IPTC:City=Tallinn", "-IFD0:Make=Testmaker",
                               "-IFD0:ImageDescription=holiday photo", "-ExifIFD:ExifImageWidth=40",
                               "-ExifIFD:ExifImageHeight=30", "-File:ImageWidth=40", "-File:ImageHeight=30"})
    EXPECT_TRUE(HasLine(lines, expected)) << expected << "\n" << lines;
  // No JFIF group appears because the encoder's APP0 segment is dropped from the saved file.
  EXPECT_EQ(lines.find("-JFIF:"), std::string::npos) << lines;

  // The metadata segments come first, in this order, and the encoder's APP0 is gone.
  const std::vector<uint8_t> markers = ListJPEGHeaderMarkers(ReadFileBytes(saved));
  // APP1 holds the EXIF block and APP13 the IPTC block, so EXIF must come before IPTC.
  ASSERT_GE(markers.size(), 3u);
  EXPECT_EQ(markers[0], kJPEGMarkerAPP1);
  EXPECT_EQ(markers[1], kJPEGMarkerAPP13);
  EXPECT_EQ(std::count(markers.begin(), markers.end(), kJPEGMarkerAPP0), 0);
}

TEST(JPEGMetadata, OtherFormatsIgnoreTheMetadata) {
  test::TempDir folder;
  std::shared_ptr<TJPEGMetadata> metadata = ReadDocumentMetadata(JPEGFixture("tagged.jpg"));
  ASSERT_NE(metadata, nullptr);
  const TLinearBitmap bitmap = LoadFixture("tagged.jpg");
  SaveDocumentImage(bitmap, folder.File("copy.bmp"), metadata, {});
  // After a save as BMP, the shared metadata object must not have gained a description made from
  // the file name.
  EXPECT_TRUE(metadata->TagText("ImageDescription").empty());
}

TEST(JPEGMetadata, DescriptionIsKeptWhenPresent) {
  test::TempDir folder;
  std::shared_ptr<TJPEGMetadata> metadata = ReadDocumentMetadata(JPEGFixture("tagged.jpg"));
  ASSERT_NE(metadata, nullptr);
  // Cyrillic text checks that a description the user has set wins over the file name and survives
  // as UTF-8.
  metadata->SetTagText("ImageDescription", "Невский проспект");
  const std::string saved = SaveDocument(folder, "other.jpg", metadata, 61, 45);
  EXPECT_TRUE(HasLine(ExifToolLines(saved), "-IFD0:ImageDescription=Невский проспект"));
}

TEST(JPEGMetadata, ClearedMetadataWritesAPlainJPEG) {
  test::TempDir folder;
  // With no metadata at all, neither an EXIF nor an IPTC segment is written, and exiftool finds no
  // tags from those groups.
  const std::string saved = SaveDocument(folder, "plain.jpg", nullptr, 61, 45);
  const std::vector<uint8_t> markers = ListJPEGHeaderMarkers(ReadFileBytes(saved));
  EXPECT_EQ(std::count(markers.begin(), markers.end(), kJPEGMarkerAPP1), 0);
  EXPECT_EQ(std::count(markers.begin(), markers.end(), kJPEGMarkerAPP13), 0);
  const std::string lines = ExifToolLines(saved);
  EXPECT_EQ(lines.find("-GPS:"), std::string::npos);
  EXPECT_EQ(lines.find("-IPTC:"), std::string::npos);
  EXPECT_EQ(lines.find("-IFD0:"), std::string::npos);
}

TEST(JPEGMetadata, OversizedExifDropsTheThumbnailOrRaises) {
  std::unique_ptr<TJPEGMetadata> metadata = ReadDocumentMetadata(JPEGFixture("thumbnail_tagged.jpg"));
  ASSERT_NE(metadata, nullptr);
  ASSERT_FALSE(metadata->TagText("JPEGInterchangeFormat").empty());  // the thumbnail is there

  // Fits without the thumbnail: the thumbnail goes, the long description stays whole.
  const std::string longText(60000, 'a');
  // An APP1 segment's 16-bit length caps the EXIF block at about 64 KB; 60000 bytes of description
  // fit only once the embedded thumbnail (the JPEGInterchangeFormat tag) is removed.
  metadata->SetTagText("ImageDescription", longText);
  const std::vector<std::vector<uint8_t>> segments = metadata->MakeJPEGSegments();
  // colour.jpg has no EXIF of its own, so every tag read back comes from the spliced segments.
  std::vector<uint8_t> file = SpliceJPEGSegments(ReadFileBytes(JPEGFixture("colour.jpg")), segments);
  TJPEGMetadata written;
  ASSERT_TRUE(written.ReadFromMemory(file));
  EXPECT_EQ(written.TagText("ImageDescription"), longText);
  EXPECT_TRUE(written.TagText("JPEGInterchangeFormat").empty());
  EXPECT_EQ(written.TagText("Make"), "Testmaker");

  // Too large even without it: a clear error, nothing cut.
  metadata->SetTagText("ImageDescription", std::string(66000, 'b'));
  // If no exception is thrown, ADD_FAILURE records the failure; 66000 bytes exceed the limit even
  // without the thumbnail.
  try {
    metadata->MakeJPEGSegments();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("EXIF data too large"), std::string::npos) << e.Message();
  }
}

TEST(JPEGMetadata, UnreadableOrMissingMetadataIsNone) {
  EXPECT_EQ(ReadDocumentMetadata(JPEGFixture("colour.jpg")), nullptr);  // no EXIF segment
  // A missing file also yields nullptr rather than an exception.
  EXPECT_EQ(ReadDocumentMetadata(JPEGFixture("missing.jpg")), nullptr);
  EXPECT_EQ(ReadDocumentMetadata(JPEGFixture("colour.ppm")), nullptr);  // not a metadata type
  TJPEGMetadata metadata;
  const std::vector<uint8_t> garbage(100, 0xFF);
  // 100 bytes of 0xFF hold no readable segment, so the read reports failure.
  EXPECT_FALSE(metadata.ReadFromMemory(garbage));
}

TEST(JPEGMetadata, SegmentSpliceSkipsTheEncoderHeadersInOrder) {
  const auto segment = [](uint8_t marker) { return MakeJPEGSegment(marker, std::vector<uint8_t>(3, marker)); };
  const auto file = [&](std::vector<uint8_t> markers) {
    // Each test file starts with the SOI marker, followed by three-byte segments whose payload
    // repeats their own marker.
    std::vector<uint8_t> data{0xFF, 0xD8};
    for (uint8_t marker : markers) {
      const std::vector<uint8_t> s = segment(marker);
      data.insert(data.end(), s.begin(), s.end());
    }
    return data;
  };
  const std::vector<std::vector<uint8_t>> ours{segment(kJPEGMarkerAPP1), segment(kJPEGMarkerAPP13)};
  struct {
    std::vector<uint8_t> encoder_markers, expected;
  } cases[] = {
      {{0xE0, 0xE1, 0xED, 0xFE, 0xDB}, {0xE1, 0xED, 0xDB}},
      {{0xE0, 0xDB}, {0xE1, 0xED, 0xDB}},
      {{0xFE, 0xE1, 0xDB}, {0xE1, 0xED, 0xE1, 0xDB}},  // each is checked once, in order
      {{0xE0, 0xE0, 0xDB}, {0xE1, 0xED, 0xE0, 0xDB}},
  };
  // The cases require a single ordered pass over the leading segments: the first drops APP0, APP1,
  // APP13 and COM in that order; the third keeps an APP1 that comes after COM; the fourth keeps a
  // second APP0. Our two segments always go right after SOI.
  for (const auto& c : cases)
    EXPECT_EQ(ListJPEGHeaderMarkers(SpliceJPEGSegments(file(c.encoder_markers), ours)), c.expected);
}

class TRecordingOpener : public TUrlOpener {
public:
  explicit TRecordingOpener(bool succeed) : succeed_(succeed) {}
  // Each URL is recorded and the fixed answer returned, so ShowOnMap can be checked without
  // opening anything.
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return succeed_;
  }
  std::vector<std::string> opened;

private:
  bool succeed_;
};

TEST(JPEGMetadata, MapAddressFromTheGPSPosition) {
  std::unique_ptr<TJPEGMetadata> metadata = ReadDocumentMetadata(JPEGFixture("tagged.jpg"));
  ASSERT_NE(metadata, nullptr);
  EXPECT_TRUE(CanShowOnMap(*metadata));
  TRecordingOpener opener(true);
  ShowOnMap(*metadata, opener);
  // The position is written with six decimals, and the comma between latitude and longitude is
  // escaped as %2C.
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://maps.google.com/maps?q=59.938630%2C30.314130"});

  // South and west positions keep their minus signs.
  EXPECT_EQ(MapAddress({-33.5, -70.25}), "https://maps.google.com/maps?q=-33.500000%2C-70.250000");

  TRecordingOpener failing(false);
  // An opener that reports failure makes ShowOnMap throw EOSError.
  EXPECT_THROW(ShowOnMap(*metadata, failing), EOSError);

  // Without a position: no map button, and no address is ever opened.
  TRecordingOpener unused(true);
  TJPEGMetadata empty;
  EXPECT_FALSE(CanShowOnMap(empty));
  // The throw happens before the opener is called, as the check on unused.opened confirms.
  EXPECT_THROW(ShowOnMap(empty, unused), Exception);
  EXPECT_TRUE(unused.opened.empty());
}

TEST(JPEGMetadata, InfoBoxText) {
  std::unique_ptr<TJPEGMetadata> metadata = ReadDocumentMetadata(JPEGFixture("tagged.jpg"));
  ASSERT_NE(metadata, nullptr);
  const std::string text = ExifInfoText(*metadata);
  EXPECT_EQ(text.rfind("-- EXIF --\n", 0), 0u);
  EXPECT_NE(text.find("\nManufacturer: Testmaker\n"), std::string::npos) << text;
  // 59.93863 degrees is 59 degrees and 0.93863 × 60 = 56.32 minutes, and 0.32 × 60 ≈ 19 seconds,
  // giving 59deg 56' 19".
  EXPECT_NE(text.find("\nGPS Latitude: 59deg 56' 19\""), std::string::npos) << text;
}

}  // namespace
}  // namespace pixtrel
