// What a document offers when it is dragged out: its own file while unchanged, otherwise a copy
// in the private drag folder under a name that cannot leave that folder.
#include "app/document/DragOutFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/UndoList.h"
#include "base/TemporaryStorage.h"
#include "image/LoaderRegistry.h"

namespace pixtrel {
namespace {

TEST(DragOutFile, NamesKeepToTheBaseNameAndASavableExtension) {
  const auto canSave = [](const std::string& extension) { return extension == "BMP" || extension == "PNG"; };
  const struct {
    const char* fileName;
    const char* expected;
  } cases[] = {
      {"/home/user/photo.bmp", "photo.bmp"},
      {"/home/user/photo.xyz", "photo.png"},  // no saver for the extension
      {"New0001", "New0001.png"},
      {"scan.", "scan.png"},
      {"../../etc/passwd", "passwd.png"},
      {"a..b.bmp", "ab.bmp"},
      {"..", "Image.png"},
      {"/tmp/", "Image.png"},
      {"bad\nname\t.bmp", "badname.bmp"},
      {".hidden.bmp", "hidden.bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(DragOutFileName(c.fileName, canSave), c.expected) << c.fileName;
}

TEST(DragOutFile, AnUnchangedFileIsOfferedItselfAChangedOneAsAPrivateCopy) {
  BitmapLoaders();
  TUndoList list;
  TImageDocument document(list, testing::RandomImage(6, 4, TPixelFormat::Bgr24, 9), "/nowhere/../shot.bmp");
  document.MarkLoaded();
  EXPECT_EQ(PrepareDragOutFile(document), "/nowhere/../shot.bmp");

  document.MarkChanged();
  const std::string copy = PrepareDragOutFile(document);
  EXPECT_EQ(copy, ProcessTemporaryFolder() + "/drag/shot.bmp");
  struct stat info {};
  ASSERT_EQ(::stat(copy.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  TLinearBitmap reloaded;
  reloaded.LoadFromFile(copy);
  EXPECT_TRUE(testing::SameImage(reloaded, document.Image()));
  ::unlink(copy.c_str());
}

}  // namespace
}  // namespace pixtrel
