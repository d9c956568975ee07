/*
 * Exercises TImageDocument's file handling against a temporary folder: clean loads, loads that
 * throw after filling part of the image, reloads as undoable steps, Save and SaveAs, JPEG
 * metadata, a failing encoder, and the selection mask. Two fake loaders are registered through
 * function-local statics, so each is added once and stays in the shared registry for the rest of
 * the run. Each document is bound to a TUndoList, which the tests inspect for step names and
 * counts after each call.
 */
#include "app/document/ImageDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "app/document/DocumentTestSupport.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"
#include "app/operations/handlers/ImageKind.h"
#include "image/BitmapLoader.h"
#include "image/LoaderRegistry.h"
#include "streams/MemBlockStream.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RandomImage;

// Writes a few bytes, then fails like a full disk.
class TFailingEncoder : public TBitmapLoader {
public:
  // Declares the .fail extension that the failing-save test below uses for its files.
  std::string GetLoadFilter() const override { return "Failing (*.fail)|*.fail"; }
  // Writes seven bytes before throwing, so a save that wrote straight into its target would leave
  // them behind; the test below checks that none remain.
  void SaveToStream(TSeekableStream& stream, const std::string&, const TLinearBitmap&, const TSaveOptions&) override {
    stream.Write("partial", 7);
    throw EInOutError("Error writing to stream - No space left on device");
  }
};
using testing::SameImage;

class ImageDocumentFiles : public ::testing::Test {
protected:
  // Registers the stock loaders before each test; the two fake loaders are added only by the tests
  // that need them.
  void SetUp() override { BitmapLoaders(); }

  // A PNG of a random image, written by our own saver.
  std::string WritePng(const std::string& name, const TLinearBitmap& image) {
    const std::string path = folder_.File(name);
    image.SaveToFile(path);
    return path;
  }

  // Holds the temporary folder for one test; every file the fixture's tests write goes in here.
  testing::TempDir folder_;
};

TEST_F(ImageDocumentFiles, LoadKeepsWhatTheFileSaysAndCountsNoChange) {
  const TLinearBitmap image = RandomImage(20, 10, TPixelFormat::Bgr24, 1);
  TUndoList list;
  TImageDocument document(list);
  document.SetFileName(WritePng("a.png", image));
  EXPECT_EQ(document.Load(), TLoadOutcome::Image);
  EXPECT_TRUE(SameImage(document.Image(), image));
  EXPECT_TRUE(document.LoadedFromFile());
  EXPECT_EQ(document.ChangeCount(), 0);
  EXPECT_EQ(document.Kind(), kKindColorImage);
  // The load facts record what the file itself held, here 24 bits per pixel.
  EXPECT_EQ(document.LoadFacts().sourceInfo, "Source file information: 24bpp");
}

// A format whose reader fills half of the image and then finds the file cut short, as readers
// that decode straight into the target do.
struct TCutShortLoader : TBitmapLoader {
  bool CanLoad(const std::string& ext) const override { return ext == "CUT"; }
  TLoadFindings LoadFromStream(TSeekableStream&, const std::string&, TLinearBitmap& bitmap,
                               const TLoadOptions&) override {
    // Allocates and fills the caller's bitmap before throwing, so the document ends with an 8 x 8
    // image of value 200 as well as an exception.
    bitmap.Allocate(8, 8, TPixelFormat::Bgr24);
    bitmap.Fill(200);
    throw EInOutError("Read less than expected");
  }
};

TEST_F(ImageDocumentFiles, APartialLoadCountsAsChangedAndIsNeverSavedOverItsFile) {
  static TCutShortLoader loader;
  // The comma expression runs RegisterLoader only when the static is first initialised, so the
  // loader is registered once, however often the test body runs.
  static const bool registered = (RegisterLoader(loader), true);
  ASSERT_TRUE(registered);
  const std::string path = folder_.File("image.cut");
  testing::WriteFileText(path, "the file's own bytes");
  TUndoList list;
  TImageDocument document(list);
  document.SetFileName(path);
  // The loader's own message reaches the caller unchanged.
  EXPECT_EQ(testing::MessageOf([&] { document.Load(); }), "Read less than expected");
  ASSERT_TRUE(document.Image().HasImage());
  // Byte 23 of row 7 is the last byte of the bottom row: 8 pixels x 3 bytes = 24 bytes, so the
  // last index is 23.
  EXPECT_EQ(document.Image().Row(7)[23], 200);
  // Because the document does not count as loaded from its file, Save has nothing to write back to
  // and returns false, and the bytes on disk stay as they were written.
  EXPECT_FALSE(document.LoadedFromFile());
  EXPECT_TRUE(document.IsChanged());
  EXPECT_FALSE(document.Save());  // Save must go through Save as
  EXPECT_EQ(testing::ReadFileText(path), "the file's own bytes");
}

// A PNG cut short shows the rows read before the cut, the rest black; an interlaced one is only
// put together at its end, so nothing of it is shown. Other readers of PNG files get no partial
// image either way.
TEST_F(ImageDocumentFiles, APNGCutShortKeepsTheRowsReadUnlessInterlaced) {
  // Large enough that the decompressor, which works some 32 KiB ahead, hands over rows before the cut.
  const TLinearBitmap image = RandomImage(256, 200, TPixelFormat::Bgr24, 5);
  const std::string plain = WritePng("plain.png", image);
  const std::string interlaced = std::string(PIXTREL_TEST_DATA) + "/png/pypng_ct2_d8_i.png";
  for (const std::string& source : {plain, interlaced}) {
    SCOPED_TRACE(source);
    std::vector<uint8_t> bytes = testing::ReadFileBytes(source);
    // Keeps the first 60% of each file; the multiplication comes first, so 12345 bytes become
    // 74070 / 10 = 7407.
    bytes.resize(bytes.size() * 6 / 10);
    const std::string cut = folder_.File("cut.png");
    testing::WriteFileBytes(cut, bytes);
    TUndoList list;
    TImageDocument document(list);
    document.SetFileName(cut);
    // Both the document and a bare TLinearBitmap must throw; only the document may keep what was
    // read, while the bare bitmap ends with no image.
    EXPECT_THROW(document.Load(), Exception);
    TLinearBitmap direct;
    EXPECT_THROW(direct.LoadFromFile(cut), Exception);
    EXPECT_FALSE(direct.HasImage());
    if (source == interlaced) {
      EXPECT_FALSE(document.Image().HasImage());
      EXPECT_FALSE(document.IsChanged());
      continue;
    }
    ASSERT_TRUE(document.Image().HasImage());
    EXPECT_TRUE(document.IsChanged());
    // Row 5 lies well before the cut, so all 256 x 3 = 768 of its bytes must match the source.
    EXPECT_EQ(std::memcmp(document.Image().Row(5), image.Row(5), 256 * 3), 0);
    const uint8_t* last = document.Image().Row(199);
    // The last row comes after the cut, so all 768 of its bytes must be zero.
    EXPECT_TRUE(std::all_of(last, last + 256 * 3, [](uint8_t v) { return v == 0; }));
  }
}

TEST_F(ImageDocumentFiles, AnUnsupportedFileLeavesTheDocumentAlone) {
  const std::string path = folder_.File("notes.xyz");
  testing::WriteFileText(path, "not an image");
  TUndoList list;
  // Starts with an image already in place, so the test can check that a refused load neither
  // replaces nor clears it.
  TImageDocument document(list, RandomImage(3, 3, TPixelFormat::Bgr24, 3), path);
  const TLinearBitmap before = document.Image();
  EXPECT_THROW(document.Load(), EUnsupportedFileFormat);
  EXPECT_TRUE(SameImage(document.Image(), before));
}

// A failed reload keeps the image, the counter and the history, with or without undo.
TEST_F(ImageDocumentFiles, AFailedReloadKeepsTheImage) {
  // Runs with an undo depth of four and of zero; with zero no step is kept, so the expected undo
  // count and name depend on maxUndo.
  for (int32_t maxUndo : {4, 0}) {
    const std::string path = WritePng("r.png", RandomImage(16, 16, TPixelFormat::Bgr24, 4));
    TUndoList list(maxUndo);
    TImageDocument document(list);
    document.SetFileName(path);
    document.Load();
    // The undo step is recorded before the pixel changes, so undoing it would bring back the
    // loaded image; the edit itself flips the first byte.
    RecordUndoStep(document, "Invert", false);
    document.Image().Row(0)[0] ^= 0xFF;
    document.MarkChanged();
    const TLinearBitmap edited = document.Image();
    std::vector<uint8_t> bytes = testing::ReadFileBytes(path);
    bytes[20] ^= 0xFF;  // the header's CRC no longer matches
    testing::WriteFileBytes(path, bytes);
    // The failed reload must leave the edited image, the single change and the Invert step
    // untouched.
    EXPECT_THROW(document.Reload(), Exception) << maxUndo;
    EXPECT_TRUE(SameImage(document.Image(), edited)) << maxUndo;
    // The one change is the MarkChanged call above, because the clean load counted none.
    EXPECT_EQ(document.ChangeCount(), 1);
    EXPECT_TRUE(document.LoadedFromFile());
    EXPECT_EQ(list.UndoCount(), maxUndo > 0 ? 1 : 0);
    EXPECT_EQ(list.UndoName(), maxUndo > 0 ? "Invert" : "");
  }
}

TEST_F(ImageDocumentFiles, ReloadIsAnUndoableStep) {
  const TLinearBitmap image = RandomImage(8, 8, TPixelFormat::Bgr24, 5);
  TUndoList list;
  TImageDocument document(list);
  document.SetFileName(WritePng("u.png", image));
  document.Load();
  // Fills every byte with 1 and marks the change, so the reload has something to replace and to
  // record for undo.
  document.Image().Fill(1);
  document.MarkChanged();
  document.Reload();
  EXPECT_TRUE(SameImage(document.Image(), image));
  // Reload resets the change counter to zero, as a fresh load does, yet it still leaves an undo
  // step named Reload.
  EXPECT_EQ(document.ChangeCount(), 0);
  EXPECT_EQ(list.UndoName(), "Reload");
  UndoCommand(document);
  // Undo brings back the filled image; byte 23 of row 7 is the last byte of the 8 x 8 image.
  EXPECT_EQ(document.Image().Row(7)[23], 1);
  EXPECT_EQ(testing::MessageOf([&] {
              // Deleting the file inside the lambda makes the next Reload fail, with the
              // document's file name in the message.
              std::filesystem::remove(document.FileName());
              document.Reload();
            }),
            "File not found " + document.FileName());
}

TEST_F(ImageDocumentFiles, SaveAsBelongsToTheNewFile) {
  TUndoList list;
  const TLinearBitmap image = RandomImage(5, 4, TPixelFormat::Bgr24, 6);
  // The document was never loaded from a file, so Save returns false until SaveAs gives it a real
  // path.
  TImageDocument document(list, image, "New0001");
  EXPECT_FALSE(document.Save());
  const std::string path = folder_.File("b.bmp");
  document.SaveAs(path);
  EXPECT_TRUE(document.LoadedFromFile());
  EXPECT_EQ(document.ChangeCount(), 0);
  TLinearBitmap back;
  back.LoadFromFile(path);
  EXPECT_TRUE(SameImage(back, image));
}

TEST_F(ImageDocumentFiles, JpegMetadataIsKeptAndWrittenBackWithADescription) {
  TUndoList list;
  TImageDocument document(list);
  document.SetFileName(std::string(PIXTREL_TEST_DATA) + "/jpeg/tagged.jpg");
  document.Load();
  // The metadata is held as a pointer in the load facts and is null when the file has none.
  ASSERT_NE(document.LoadFacts().metadata, nullptr);
  EXPECT_EQ(document.LoadFacts().metadata->TagText("Make"), "Testmaker");
  document.SaveAs(folder_.File("copy.jpg"));
  TJPEGMetadata written;
  ASSERT_TRUE(written.ReadFromFile(folder_.File("copy.jpg")));
  EXPECT_EQ(written.TagText("Make"), "Testmaker");
  // The copy also carries an image description, which here is the new file's name without its
  // extension.
  EXPECT_EQ(written.TagText("ImageDescription"), "copy");
  // A file without metadata gives none.
  document.SetFileName(std::string(PIXTREL_TEST_DATA) + "/jpeg/grey.jpg");
  // Loading a second file replaces the load facts, so the first file's metadata does not linger.
  document.Load();
  EXPECT_EQ(document.LoadFacts().metadata, nullptr);
}

TEST_F(ImageDocumentFiles, AFailedSaveLeavesTheFileAndTheDocumentAsTheyWere) {
  static TFailingEncoder encoder;
  static const bool registered = (RegisterLoader(encoder), true);
  ASSERT_TRUE(registered);
  const std::string original = folder_.File("keep.fail");
  testing::WriteFileText(original, "original bytes");
  TUndoList list;
  TImageDocument document(list, RandomImage(5, 4, TPixelFormat::Bgr24, 7), original);
  // Marks the document as loaded and changed by hand, so that Save has a file to write to and one
  // change to keep.
  document.MarkLoaded();
  document.MarkChanged();

  EXPECT_THROW(document.Save(), EInOutError);
  // The seven bytes the encoder wrote must not reach the original file.
  EXPECT_EQ(testing::ReadFileText(original), "original bytes");
  EXPECT_EQ(document.ChangeCount(), 1);

  const std::string other = folder_.File("other.fail");
  EXPECT_THROW(document.SaveAs(other), EInOutError);
  // A failed SaveAs neither creates its target nor adopts the target's name.
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_EQ(document.FileName(), original);  // still the file it came from
  EXPECT_EQ(document.ChangeCount(), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);  // no leftovers
}

// The mask is an 8-bit grey image the size of the document, 255 inside the selection and 0 outside
// it.
TEST(ImageDocument, SelectionMaskFollowsTheSelection) {
  TUndoList list;
  TImageDocument document(list, RandomImage(6, 5, TPixelFormat::Bgr24, 7), "a.png");
  EXPECT_FALSE(document.HasSelection());
  EXPECT_EQ(document.GetSelectionMask().Row(2)[2], 0);
  // The fields are left 1, top 2, right 3, bottom 4, with both ends included: (1,2) and (3,4) are
  // 255, while (1,1) above and (4,2) to the right are 0.
  document.SetSelection(TSelectionRect{1, 2, 3, 4});
  const TLinearBitmap& mask = document.GetSelectionMask();
  EXPECT_EQ(mask.PixelFormat(), TPixelFormat::Indexed8);
  EXPECT_EQ(ImageKindOf(mask), kKindGrayImage);
  EXPECT_EQ(mask.Row(2)[1], 255);
  EXPECT_EQ(mask.Row(4)[3], 255);
  EXPECT_EQ(mask.Row(1)[1], 0);
  EXPECT_EQ(mask.Row(2)[4], 0);
  document.GetSelectionMask().Row(0)[0] = 77;
  // SelectMask turns the mask itself into the selection, marked by kMaskSelection in left, so the
  // edited mask is kept rather than redrawn from a rectangle.
  document.SelectMask();
  EXPECT_EQ(document.Selection().left, kMaskSelection);
  EXPECT_EQ(document.GetSelectionMask().Row(0)[0], 77);  // a mask selection is returned as it is

  TImageDocument empty(list);  // no image yet: a blank mask, whatever the rectangle says
  empty.SetSelection(TSelectionRect{2, 2, 5, 5});
  EXPECT_EQ(empty.GetSelectionMask().Row(0)[0], 0);
}

}  // namespace
}  // namespace pixtrel
