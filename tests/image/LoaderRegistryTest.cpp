/*
 * Checks the registry that maps file extensions to loaders, and the base loader's bridges between
 * streams and files. Filter-only loaders stand for the built-in formats, so the combined load and
 * save filter strings can be compared with fixed text. Lookups ignore case, the first registered
 * claim wins, and an unsupported extension raises with the extension upper-cased. A loader that
 * implements only file methods is driven through stream calls to check the temporary file: its
 * folder, name, mode and size, its removal after success and failure, and the transfer of options,
 * findings and bytes.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "base/TemporaryStorage.h"
#include "formats/bmp/BMPLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/FileStream.h"
#include "streams/MemBlockStream.h"

using namespace pixtrel;

namespace {

// A loader that only states its filters; the tests below use it to stand for the formats of
// other modules so that the filter texts of the whole program can be checked here.
class TFilterOnlyLoader : public TBitmapLoader {
public:
  // Only the two filter texts are overridden, so loading or saving through this class falls to the
  // base bridges.
  TFilterOnlyLoader(std::string load, std::string save) : load_(std::move(load)), save_(std::move(save)) {}
  std::string GetLoadFilter() const override { return load_; }
  std::string GetSaveFilter() const override { return save_; }

private:
  std::string load_, save_;
};

// The built-in formats' filters, in their registration order.
std::vector<TFilterOnlyLoader> BuiltInFilterLoaders() {
  return {
      {"Joint Picture Expert Group (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe",
       "Joint Picture Expert Group (*.jpg)|*.jpg"},
      {"CR2 Canon raw image (*.cr2)|*.cr2", ""},
      {"", ""},
      {"Portable Network Graphics (*.png)|*.png|Multiple-image Network Graphics (*.mng)|*.mng",
       "Portable Network Graphics (*.png)|*.png|Multiple-image Network Graphics (*.mng)|*.mng"},
      {"Windows icon (*.ico)|*.ico|Windows cursor (*.cur)|*.cur",
       "Windows icon (*.ico)|*.ico|Windows cursor (*.cur)|*.cur"},
      {"HIPS image (*.hips)|*.hips;*.hip", ""},
      {"Windows metafile (*.wmf,*.emf)|*.wmf;*.emf",
       "Windows Enhanced metafile (*.emf)|*.emf|Windows metafile (*.wmf)|*.wmf"},
      {"Graphics Interchange Format (*.gif)|*.gif", "Graphics Interchange Format (*.gif)|*.gif"},
      {"Windows bitmap (*.bmp)|*.bmp", "Windows bitmap (*.bmp)|*.bmp"},
      {"Zsoft Paintbrush (*.pcx)|*.pcx", "Zsoft Paintbrush (*.pcx)|*.pcx"},
  };
}

// Names in the folder other than "." and "..". A folder that cannot be opened gives an empty list.
// The tests use it to check that temporary files are gone.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

}  // namespace

TEST(LoaderRegistry, CombinedFiltersOfAllBuiltInFormats) {
  std::vector<TFilterOnlyLoader> loaders = BuiltInFilterLoaders();
  TBitmapLoaders registry;
  for (auto& loader : loaders) registry.Add(loader);

  // The combined load filter splits each loader's text into description and pattern pairs and
  // orders them by description: CR2, Graphics, HIPS, Joint, Multiple, Portable, the four Windows
  // entries, Zsoft. The extension list follows the same order and appears twice before the pairs.
  // Each pair ends in '|'.
  const std::string list =
      "*.cr2;*.gif;*.hips;*.hip;*.jpg;*.jpeg;*.jpe;*.mng;*.png;*.bmp;*.cur;*.ico;*.wmf;*.emf;*.pcx";
  EXPECT_EQ(registry.GetLoadFilter(),
            list + ")|" + list +
                "|CR2 Canon raw image (*.cr2)|*.cr2|Graphics Interchange Format (*.gif)|*.gif|"
                "HIPS image (*.hips)|*.hips;*.hip|Joint Picture Expert Group (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe|"
                "Multiple-image Network Graphics (*.mng)|*.mng|Portable Network Graphics (*.png)|*.png|"
                "Windows bitmap (*.bmp)|*.bmp|Windows cursor (*.cur)|*.cur|Windows icon (*.ico)|*.ico|"
                "Windows metafile (*.wmf,*.emf)|*.wmf;*.emf|Zsoft Paintbrush (*.pcx)|*.pcx|");
  // Save pairs are ordered by description too, with no leading extension list and no trailing '|'.
  // Loaders with an empty save filter add nothing, and the metafile loader's two save pairs are
  // placed apart.
  EXPECT_EQ(registry.GetSaveFilter(),
            "Graphics Interchange Format (*.gif)|*.gif|Joint Picture Expert Group (*.jpg)|*.jpg|"
            "Multiple-image Network Graphics (*.mng)|*.mng|Portable Network Graphics (*.png)|*.png|"
            "Windows bitmap (*.bmp)|*.bmp|Windows cursor (*.cur)|*.cur|Windows Enhanced metafile (*.emf)|*.emf|"
            "Windows icon (*.ico)|*.ico|Windows metafile (*.wmf)|*.wmf|Zsoft Paintbrush (*.pcx)|*.pcx");
}

TEST(LoaderRegistry, GlobalRegistryHoldsTheBuiltInLoaders) {
  TBitmapLoaders& registry = BitmapLoaders();
  // The global registry must give the same strings as the hand-built one, so its built-in loaders
  // carry exactly these filters.
  EXPECT_EQ(registry.GetLoadFilter(),
            "*.cr2;*.gif;*.hips;*.hip;*.jpg;*.jpeg;*.jpe;*.mng;*.png;*.bmp;*.cur;*.ico;*.wmf;*.emf;*.pcx)|"
            "*.cr2;*.gif;*.hips;*.hip;*.jpg;*.jpeg;*.jpe;*.mng;*.png;*.bmp;*.cur;*.ico;*.wmf;*.emf;*.pcx|"
            "CR2 Canon raw image (*.cr2)|*.cr2|Graphics Interchange Format (*.gif)|*.gif|HIPS image "
            "(*.hips)|*.hips;*.hip|Joint Picture Expert Group "
            "(*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe|"
            "Multiple-image Network Graphics (*.mng)|*.mng|Portable Network Graphics (*.png)|*.png|"
            "Windows bitmap (*.bmp)|*.bmp|Windows cursor (*.cur)|*.cur|Windows icon (*.ico)|*.ico|"
            "Windows metafile (*.wmf,*.emf)|*.wmf;*.emf|Zsoft Paintbrush (*.pcx)|*.pcx|");
  EXPECT_EQ(registry.GetSaveFilter(),
            "Graphics Interchange Format (*.gif)|*.gif|Joint Picture Expert Group (*.jpg)|*.jpg|Multiple-image Network "
            "Graphics (*.mng)|*.mng|"
            "Portable Network Graphics (*.png)|*.png|Windows bitmap (*.bmp)|*.bmp|Windows cursor (*.cur)|*.cur|"
            "Windows Enhanced metafile (*.emf)|*.emf|Windows icon (*.ico)|*.ico|Windows metafile (*.wmf)|*.wmf|"
            "Zsoft Paintbrush (*.pcx)|*.pcx");
  // Extensions are matched without regard to case, for loading and saving alike.
  for (const char* ext : {"bmp", "BMP", "Bmp"}) {
    EXPECT_EQ(&registry.FindLoader(ext), &BMPLoader()) << ext;
    EXPECT_EQ(&registry.FindSaver(ext), &BMPLoader()) << ext;
  }
}

TEST(LoaderRegistry, FirstRegisteredLoaderWinsAndBaseRuleIsASubstringTest) {
  TFilterOnlyLoader tiff("Tagged image (*.tiff)|*.tiff", "");
  TFilterOnlyLoader tif("Other (*.tif)|*.tif", "Other (*.tif)|*.tif");
  TBitmapLoaders registry;
  registry.Add(tiff);
  registry.Add(tif);
  // The upper-cased pattern "*.TIF" occurs inside "*.TIFF", so the loader registered first claims
  // it.
  EXPECT_EQ(&registry.FindLoader("tif"), &tiff);  // "*.TIF" occurs inside "*.TIFF"
  // The first loader's empty save filter claims nothing, so the save lookup passes to the second.
  EXPECT_EQ(&registry.FindSaver("TIF"), &tif);    // an empty save filter claims nothing
  EXPECT_FALSE(tiff.CanLoad(""));
}

TEST(LoaderRegistry, UnsupportedExtensionsRaiseWithTheUpperCasedExtension) {
  std::vector<TFilterOnlyLoader> loaders = BuiltInFilterLoaders();
  TBitmapLoaders registry;
  for (auto& loader : loaders) registry.Add(loader);
  // Loading finds the first loader for "jpe", but its save filter lists only *.jpg, so saving
  // raises. CR2 and HIPS have no save filter at all.
  EXPECT_EQ(&registry.FindLoader("jpe"), &loaders[0]);
  const struct {
    const char* ext;
    bool save;
    const char* message;
  } cases[] = {{"jpe", true, "Unsupported file format: JPE"},
               {"cr2", true, "Unsupported file format: CR2"},
               {"hips", true, "Unsupported file format: HIPS"},
               {"xyz", false, "Unsupported file format: XYZ"},
               {"", false, "Unsupported file format: "}};
  for (const auto& c : cases) {
    try {
      // Only the chosen branch of the conditional runs.
      c.save ? registry.FindSaver(c.ext) : registry.FindLoader(c.ext);
      ADD_FAILURE() << "no error for " << c.ext;
    } catch (const EUnsupportedFileFormat& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(LoaderRegistry, LoadingAnUnsupportedExtensionLeavesTheImageUntouched) {
  // Builds the global registry before loading, since LoadFromFile looks extensions up in it.
  BitmapLoaders();
  TLinearBitmap bitmap(3, 2, TPixelFormat::Bgr24);
  bitmap.FillColor(0x123456);
  // Each name raises EUnsupportedFileFormat, whatever text its path holds: a foreign extension, or
  // ".bmp" only on a folder part. The image must keep its size and pixels.
  for (const char* name : {"picture.xyz", "folder.bmp/picture", "/tmp/a.bmp/b"}) {
    EXPECT_THROW(bitmap.LoadFromFile(name), EUnsupportedFileFormat) << name;
    ASSERT_TRUE(bitmap.HasImage());
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.GetPixelColor(2, 1), 0x123456u);
  }
}

namespace {

// A record of a test format: an option in, the same value found out.
struct TTestRecord {
  // Carried in as a load or save option and, on loading, handed back in the findings.
  int value = 0;
};

// Reads through the file bridge: it overrides only LoadFromFile and records what it saw.
class TFileOnlyLoader : public TBitmapLoader {
public:
  std::string GetLoadFilter() const override { return "Test (*.tst)|*.tst"; }
  // Notes the path, permission bits and size of the file the bridge hands over before it may
  // throw. The test can then check the temporary file in both outcomes. On success it allocates a
  // 1 × 1 image and echoes the option record into the findings.
  TLoadFindings LoadFromFile(const std::string& fileName, const std::string&, TLinearBitmap& bitmap,
                             const TLoadOptions& options) override {
    seenName = fileName;
    struct stat info {};
    EXPECT_EQ(stat(fileName.c_str(), &info), 0);
    seenMode = info.st_mode & 0777;
    seenSize = info.st_size;
    if (fail) throw EInOutError("loader failed");
    bitmap.Allocate(1, 1, TPixelFormat::Indexed8);
    TLoadFindings found;
    found.Put(options.Get<TTestRecord>());
    return found;
  }
  // Writes five letters and one digit for the option value, six bytes in all: value 3 gives
  // "saved3".
  void SaveToFile(const std::string& fileName, const std::string&, const TLinearBitmap&,
                  const TSaveOptions& options) override {
    TFileStream file(fileName, OpenRead | OpenWrite | OpenCreate);
    file.Write("saved", 5);
    const char value = static_cast<char>('0' + options.Get<TTestRecord>().value);
    file.Write(&value, 1);
  }
  std::string seenName;
  unsigned seenMode = 0;
  int64_t seenSize = -1;
  bool fail = false;
};

// A stream of Size zero bytes that holds no memory.
class TZeroStream : public TSeekableStream {
public:
  // Reads give zeros up to the size without holding them, so a 150 MiB stream costs no memory.
  explicit TZeroStream(int32_t size) : size_(size) { SetCanRead(true); }
  int32_t Write(const void*, int32_t) override { return 0; }
  int32_t Read(void* buffer, int32_t count) override {
    const int32_t n = std::min(count, size_ - position_);
    std::memset(buffer, 0, static_cast<size_t>(n));
    position_ += n;
    // A short read raises only while the stream is in exact-transfer mode.
    if (n < count && ExactTransfer()) throw EInOutError("Read less than expected");
    return n;
  }
  int32_t Position() const override { return position_; }
  int32_t Size() const override { return size_; }
  void Seek(int32_t position) override { position_ = position; }
  void Truncate() override { size_ = position_; }

private:
  int32_t size_;
  int32_t position_ = 0;
};

}  // namespace

TEST(LoaderBridge, StreamGoesThroughAPrivateExclusiveTemporaryFileThatIsRemoved) {
  TFileOnlyLoader loader;
  const std::string folder = ProcessTemporaryFolder();
  for (bool fail : {false, true}) {
    loader.fail = fail;
    const char data[] = "0123456789";
    TMemBlockStream stream(static_cast<const void*>(data), 10);
    TLinearBitmap bitmap;
    TLoadOptions options;
    options.Put(TTestRecord{7});
    // The extension "T/../S T" holds a path separator, dots and a space. The name the loader sees
    // must still lie in the temporary folder and end in ".TST".
    if (fail)
      EXPECT_THROW(loader.LoadFromStream(stream, "T/../S T", bitmap, options), EInOutError);
    else
      EXPECT_EQ(loader.LoadFromStream(stream, "T/../S T", bitmap, options).Get<TTestRecord>().value, 7)
          << "the options and the findings travel through the bridge";
    // rfind with position 0 is a starts-with test on the folder path.
    EXPECT_EQ(loader.seenName.rfind(folder + "/", 0), 0u) << loader.seenName;
    EXPECT_EQ(loader.seenName.substr(loader.seenName.size() - 4), ".TST") << "sanitised: " << loader.seenName;
    // Mode 0600 leaves the temporary file to its owner only. Size 10 is the whole stream.
    EXPECT_EQ(loader.seenMode, 0600u);
    EXPECT_EQ(loader.seenSize, 10);
    // The bridge may change the stream's exact-transfer flag while copying, but must set it back,
    // on failure as well.
    EXPECT_TRUE(stream.ExactTransfer());
    // The temporary file must be gone even when the loader threw.
    EXPECT_TRUE(FolderEntries(folder).empty());
  }
}

TEST(LoaderBridge, LongStreamsAreCutAt100MiB) {
  TFileOnlyLoader loader;
  TZeroStream stream(150 << 20);
  TLinearBitmap bitmap;
  loader.LoadFromStream(stream, "TST", bitmap, {});
  // Only the first kMaxBridgedStreamBytes of the 150 MiB stream reach the file.
  EXPECT_EQ(loader.seenSize, TBitmapLoader::kMaxBridgedStreamBytes);
}

TEST(LoaderBridge, SavingToAStreamCopiesTheFileAndRemovesIt) {
  TFileOnlyLoader loader;
  uint8_t out[16] = {};
  TMemBlockStream stream(static_cast<void*>(out), sizeof out);
  TSaveOptions options;
  options.Put(TTestRecord{3});
  loader.SaveToStream(stream, "TST", TLinearBitmap(1, 1, TPixelFormat::Bgr24), options);
  // SaveToStream goes through SaveToFile, then copies the six bytes into the stream and removes
  // the file.
  EXPECT_EQ(stream.Position(), 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "saved3");
  EXPECT_TRUE(FolderEntries(ProcessTemporaryFolder()).empty());
}

TEST(LoaderBridge, ALoaderThatImplementsNeitherPairRaisesInsteadOfRecursing) {
  TFilterOnlyLoader loader("Test (*.tst)|*.tst", "");
  uint8_t data[4] = {};
  TMemBlockStream stream(static_cast<void*>(data), 4);
  TLinearBitmap bitmap;
  // With neither stream nor file methods overridden, the two base bridges would call each other.
  // The call must raise Exception, and no temporary file may remain.
  EXPECT_THROW(loader.LoadFromStream(stream, "TST", bitmap, {}), Exception);
  EXPECT_TRUE(FolderEntries(ProcessTemporaryFolder()).empty());
}

namespace {

// Writes half an image into the stream, then fails like a full disk.
class TFailingWriter : public TBitmapLoader {
public:
  std::string GetLoadFilter() const override { return "Test (*.tst)|*.tst"; }
  // Seven bytes reach the stream before the error.
  void SaveToStream(TSeekableStream& stream, const std::string&, const TLinearBitmap&, const TSaveOptions&) override {
    stream.Write("partial", 7);
    throw EInOutError("Error writing to stream - No space left on device");
  }
};

}  // namespace

TEST(LoaderBridge, AFailedSaveToAFileLeavesTheOriginalByteIdentical) {
  const std::string folder = ProcessTemporaryFolder();
  const std::string target = folder + "/keep.tst";
  {
    TFileStream original(target, OpenWrite | OpenCreate);
    original.Write("original", 8);
  }
  TFailingWriter writer;
  // SaveToFile here bridges to the failing SaveToStream. The target still reads "original" and the
  // folder holds only keep.tst afterwards, so the partial bytes never reach the target and nothing
  // is left behind.
  EXPECT_THROW(writer.SaveToFile(target, "TST", TLinearBitmap(1, 1, TPixelFormat::Bgr24), {}), EInOutError);
  TFileStream check(target, OpenRead);
  char bytes[16] = {};
  // Exact transfer is switched off so reading 16 bytes from the 8-byte file returns 8 instead of
  // raising.
  check.SetExactTransfer(false);
  EXPECT_EQ(check.Read(bytes, sizeof bytes), 8);
  EXPECT_EQ(std::string(bytes, 8), "original");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"keep.tst"});
  // Removed so later tests that expect an empty temporary folder still pass.
  unlink(target.c_str());
}
