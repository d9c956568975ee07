// pixtrel-cli convert to and from Windows and enhanced metafiles.
#include <gtest/gtest.h>

#include <string>

#include "cli/RunCli.h"
#include "formats/metafile/MetafileKind.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/Files.h"
#include "support/RgbPixels.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RgbOf;
using testing::RunCli;

// A photo goes into each kind of metafile and comes back out as PNG with the same pixels.
TEST(MetafileConvert, BothWays) {
  BitmapLoaders();  // the loaders this process reads the results with
  testing::TempDir folder;
  const std::string rose = std::string(PIXTREL_TEST_DATA) + "/colour/rose.png";
  TLinearBitmap original;
  original.LoadFromFile(rose);
  for (const auto& [name, kind] :
       {std::pair{"rose.wmf", TMetafileKind::PlaceableWMF}, std::pair{"rose.emf", TMetafileKind::EMF}}) {
    const std::string metafile = folder.File(name);
    const testing::TRun toMetafile = RunCli({"convert", rose, metafile});
    ASSERT_EQ(toMetafile.exitCode, 0) << toMetafile.err;
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(metafile);
    EXPECT_EQ(ClassifyMetafile(bytes.data(), bytes.size()), kind) << name;

    const std::string png = folder.File(std::string(name) + ".png");
    const testing::TRun toPng = RunCli({"convert", metafile, png});
    ASSERT_EQ(toPng.exitCode, 0) << toPng.err;
    TLinearBitmap converted;
    converted.LoadFromFile(png);
    EXPECT_EQ(RgbOf(converted), RgbOf(original)) << name;
  }
}

}  // namespace
}  // namespace pixtrel
