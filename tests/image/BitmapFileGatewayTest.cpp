/*
 * Tests how TLinearBitmap's file and stream loads and saves go through whichever gateway
 * SetBitmapFileGateway installed. A fake gateway accepts only the extension FAKE, logs every
 * lookup and transfer in order, and notes whether the bitmap still held an image when a load
 * began. The fixture installs it before each test and restores the previous gateway after. The
 * tests check that the extension is passed on upper-cased, that a failed lookup leaves the image
 * as it was, and that the image is released only after a loader was found.
 */
#include "image/BitmapFileGateway.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "image/LinearBitmap.h"

namespace pixtrel {
namespace {

// Loaders and streams are opaque to the image model: it only passes references along. The
// fake hands out references to plain storage and compares addresses, never touching them.
alignas(64) unsigned char opaque_storage[2][64];
// Each of the two 64-byte slots yields a distinct address, so loader and stream references can be
// told apart and compared.
TBitmapLoader& OpaqueLoader() { return *reinterpret_cast<TBitmapLoader*>(opaque_storage[0]); }
TSeekableStream& OpaqueStream() { return *reinterpret_cast<TSeekableStream*>(opaque_storage[1]); }

// A registry that knows one extension, "FAKE", and records what it was asked.
class TFakeRegistry : public TBitmapFileGateway {
public:
  TBitmapLoader& loader = OpaqueLoader();
  std::vector<std::string> calls;
  // Set by each load call to whether the bitmap still had an image when the call arrived.
  bool image_when_loading = false;

  TBitmapLoader& LoaderForLoading(const std::string& ext) override { return Find("find-load", ext); }
  TBitmapLoader& LoaderForSaving(const std::string& ext) override { return Find("find-save", ext); }
  // Gives the bitmap a 3 x 3 image, so a test can see that a load ran through here.
  void LoadFile(TBitmapLoader&, const std::string& name, const std::string& ext, TLinearBitmap& bitmap) override {
    image_when_loading = bitmap.HasImage();
    calls.push_back("load " + name + " " + ext);
    bitmap.Allocate(3, 3, TPixelFormat::Indexed8);
  }
  void SaveFile(TBitmapLoader&, const std::string& name, const std::string& ext, const TLinearBitmap&) override {
    calls.push_back("save " + name + " " + ext);
  }
  void LoadStream(TBitmapLoader&, TSeekableStream&, const std::string& ext, TLinearBitmap& bitmap) override {
    image_when_loading = bitmap.HasImage();
    calls.push_back("load-stream " + ext);
  }
  void SaveStream(TBitmapLoader&, TSeekableStream&, const std::string& ext, const TLinearBitmap&) override {
    calls.push_back("save-stream " + ext);
  }

private:
  // Logs before checking, so a rejected extension still shows up in calls.
  TBitmapLoader& Find(const char* what, const std::string& ext) {
    calls.push_back(std::string(what) + " " + ext);
    if (ext != "FAKE") throw EUnsupportedFileFormat("Unsupported file format: " + ext);
    return loader;
  }
};

class BitmapFiles : public testing::Test {
protected:
  void SetUp() override { previous_ = SetBitmapFileGateway(&registry_); }
  void TearDown() override { SetBitmapFileGateway(previous_); }
  TFakeRegistry registry_;
  TBitmapFileGateway* previous_ = nullptr;
};

TEST(FileNameExtension, LastDotAfterLastSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"photo.jpeg", "JPEG"}, {"/a.b/photo.Png", "PNG"}, {"/a.b/photo", ""}, {"dir.x\\name", ""}, {"c:name.bmp", "BMP"},
      {"name.", ""},          {"archive.tar.gz", "GZ"},  {"", ""},           {"päck.tIf", "TIF"},
  };
  for (const auto& [name, ext] : cases) EXPECT_EQ(UpperCaseExtension(name), ext) << name;
}

TEST_F(BitmapFiles, LoadFindsTheLoaderBeforeReleasing) {
  TLinearBitmap bitmap(2, 2, TPixelFormat::Bgr24);
  try {
    bitmap.LoadFromFile("/tmp/picture.xyz");
    ADD_FAILURE() << "accepted";
  } catch (const EUnsupportedFileFormat& e) {
    EXPECT_EQ(e.Message(), "Unsupported file format: XYZ");
  }
  EXPECT_TRUE(bitmap.HasImage());  // the current image is left intact

  EXPECT_EQ(&bitmap.LoadFromFile("/tmp/picture.fake"), &registry_.loader);
  EXPECT_FALSE(registry_.image_when_loading);  // released before the loader ran
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(&bitmap.SaveToFile("out.Fake"), &registry_.loader);
  // The file name is passed unchanged while its extension arrives upper-cased, and the failed XYZ
  // lookup is logged with no load after it.
  const std::vector<std::string> expected = {"find-load XYZ", "find-load FAKE", "load /tmp/picture.fake FAKE",
                                             "find-save FAKE", "save out.Fake FAKE"};
  EXPECT_EQ(registry_.calls, expected);
}

TEST_F(BitmapFiles, StreamsUseTheGivenExtension) {
  TLinearBitmap bitmap(2, 2, TPixelFormat::Bgr24);
  TSeekableStream& stream = OpaqueStream();
  EXPECT_THROW(bitmap.SaveToStream(stream, "GIF"), EUnsupportedFileFormat);
  bitmap.SaveToStream(stream, "FAKE");
  EXPECT_TRUE(bitmap.HasImage());
  bitmap.LoadFromStream(stream, "FAKE");
  EXPECT_FALSE(registry_.image_when_loading);
  EXPECT_EQ(registry_.calls.back(), "load-stream FAKE");
}

// With no gateway installed, loading throws and keeps the image; the previous gateway is put back
// at the end.
TEST(BitmapFilesWithoutRegistry, EveryExtensionIsUnsupported) {
  TBitmapFileGateway* previous = SetBitmapFileGateway(nullptr);
  TLinearBitmap bitmap(1, 1, TPixelFormat::Bgr24);
  EXPECT_THROW(bitmap.LoadFromFile("a.bmp"), EUnsupportedFileFormat);
  EXPECT_TRUE(bitmap.HasImage());
  SetBitmapFileGateway(previous);
}

}  // namespace
}  // namespace pixtrel
