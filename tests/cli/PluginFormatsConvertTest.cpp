// pixtrel-cli convert to and from TIFF and WebP, which come from the project's format plug-ins,
// checked against libtiff's and libwebp's own tools and ImageMagick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RunCli;
using testing::RunTool;
using testing::RunToolWithStatus;

const std::string kRose = std::string(PIXTREL_TEST_DATA) + "/colour/rose.png";
const std::string kTiffData = std::string(PIXTREL_TEST_DATA) + "/tiff/";

// The red, green and blue bytes ImageMagick decodes from a file (alpha left out).
std::string MagickRgb(const std::string& file) {
  // The alpha channel is switched off, so RGBA and RGB files both yield 3 bytes per pixel at 8
  // bits.
  return RunTool({"convert", file, "-alpha", "off", "-depth", "8", "rgb:-"});
}

// How many bytes differ (all of them when the sizes differ), so a failure names a count rather
// than printing two images.
size_t DifferingBytes(const std::string& a, const std::string& b) {
  // When the sizes differ, the larger size is returned, so the count is never 0 in that case.
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

// The ASSERT inside this helper ends only the helper; the calling test goes on and reports the
// failure.
void Convert(const std::vector<std::string>& args) {
  std::vector<std::string> all{"convert"};
  all.insert(all.end(), args.begin(), args.end());
  const testing::TRun run = RunCli(all);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// This is the peak signal-to-noise ratio over all bytes: 10·log10(255² / mean squared error). A
// mean squared error of 1 gives about 48.1 dB, and identical inputs give a sum of 0 and an
// infinite result.
double Psnr(const std::string& a, const std::string& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    sum += d * d;
  }
  return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(a.size())));
}

TEST(PluginFormatsConvert, TiffRoundTripIsExactInEveryCompression) {
  testing::TempDir folder;
  const std::string original = MagickRgb(kRose);
  // The rose is 70 × 46 pixels at 3 bytes each, 9660 bytes in all.
  ASSERT_EQ(original.size(), 70U * 46U * 3U);
  for (const std::string compression : {"none", "lzw", "deflate"}) {
    const std::string tif = folder.File(compression + ".tif");
    const std::string back = folder.File(compression + ".png");
    Convert({"--options", "compression=" + compression, kRose, tif});
    // libtiff's tiffinfo must read each file with exit code 0 and print no "Warning".
    const testing::TToolResult info = RunToolWithStatus({"tiffinfo", tif}, true);
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_EQ(info.output.find("Warning"), std::string::npos) << info.output;
    EXPECT_EQ(DifferingBytes(MagickRgb(tif), original), 0U) << compression;
    Convert({tif, back});
    EXPECT_EQ(DifferingBytes(MagickRgb(back), original), 0U) << compression;
  }
}

TEST(PluginFormatsConvert, WebPLosslessRoundTripIsExact) {
  testing::TempDir folder;
  const std::string webp = folder.File("rose.webp");
  Convert({"--options", "lossless", kRose, webp});
  EXPECT_EQ(RunToolWithStatus({"webpinfo", webp}).exitCode, 0);
  const std::string original = MagickRgb(kRose);
  EXPECT_EQ(DifferingBytes(MagickRgb(webp), original), 0U);
  Convert({webp, folder.File("back.png")});
  EXPECT_EQ(DifferingBytes(MagickRgb(folder.File("back.png")), original), 0U);
}

TEST(PluginFormatsConvert, WebPLossyReachesTheQualityOfTheReferenceEncoder) {
  testing::TempDir folder;
  const std::string ours = folder.File("ours.webp");
  const std::string reference = folder.File("reference.webp");
  Convert({"--options", "quality=90", kRose, ours});
  // cwebp encodes the same photo at the same quality 90; our file may fall at most 0.05 dB below
  // its PSNR.
  ASSERT_EQ(RunToolWithStatus({"cwebp", "-quiet", "-q", "90", kRose, "-o", reference}).exitCode, 0);
  EXPECT_EQ(RunToolWithStatus({"webpinfo", ours}).exitCode, 0);
  const std::string original = MagickRgb(kRose);
  const std::string ourPixels = MagickRgb(ours);
  ASSERT_EQ(ourPixels.size(), original.size());
  EXPECT_GE(Psnr(ourPixels, original), Psnr(MagickRgb(reference), original) - 0.05);
  // Our decoder reads the file as ImageMagick does.
  Convert({ours, folder.File("back.png")});
  EXPECT_EQ(DifferingBytes(MagickRgb(folder.File("back.png")), ourPixels), 0U);
}

// Files written by libtiff's tools decode as tiff2rgba decodes them (its colours without the
// alpha it adds; the first page of a multi-page file). 16-bit grey is compared at full depth
// with ImageMagick's reading.
TEST(PluginFormatsConvert, LibtiffFixturesDecodeAsTiff2rgba) {
  testing::TempDir folder;
  for (const std::string name :
       {"rgb_lzw", "rgb_packbits", "rgb_deflate_tiled", "rgb_jpeg", "gray8", "palette", "rgba", "multipage"}) {
    const std::string fixture = kTiffData + name + ".tif";
    const std::string reference = folder.File(name + "_rgba.tif");
    ASSERT_EQ(RunToolWithStatus({"tiff2rgba", "-n", "-c", "none", fixture, reference}).exitCode, 0) << name;
    const std::string png = folder.File(name + ".png");
    Convert({fixture, png});
    // "[0]" makes ImageMagick read only the first page, which matters for the multi-page fixture.
    const std::string expected = MagickRgb(reference + "[0]");
    ASSERT_EQ(expected.size(), 70U * 46U * 3U) << name;
    EXPECT_EQ(DifferingBytes(MagickRgb(png), expected), 0U) << name;
  }
}

TEST(PluginFormatsConvert, SixteenBitGreyKeepsItsLowBytes) {
  testing::TempDir folder;
  const std::string fixture = kTiffData + "gray16.tif";
  const std::string png = folder.File("gray16.png");
  Convert({fixture, png});
  // "gray:-" at depth 16 writes 2 bytes per pixel, so the PNG must keep the full 16-bit values and
  // not only the high bytes.
  const std::string expected = RunTool({"convert", fixture, "-depth", "16", "gray:-"});
  ASSERT_EQ(expected.size(), 70U * 46U * 2U);
  EXPECT_EQ(DifferingBytes(RunTool({"convert", png, "-depth", "16", "gray:-"}), expected), 0U);
}

TEST(PluginFormatsConvert, BadTiffFilesAreRefusedAndLeaveTheTarget) {
  testing::TempDir folder;
  const std::string target = folder.File("kept.png");
  // A valid file is written to the target first, so the test can check that each refused
  // conversion leaves it unchanged.
  Convert({kRose, target});
  const std::string before = MagickRgb(target);
  for (const std::string name : {"truncated", "huge"}) {
    const testing::TRun run = RunCli({"convert", kTiffData + name + ".tif", target});
    EXPECT_EQ(run.exitCode, 1) << name;
    // The message must match exactly, including the input path.
    EXPECT_EQ(run.err, kTiffData + name + ".tif: Error in bitmap data\n") << name;
    EXPECT_EQ(DifferingBytes(MagickRgb(target), before), 0U);
  }
}

TEST(PluginFormatsConvert, InfoAndHelpListThePluginFormats) {
  testing::TempDir folder;
  const std::string tif = folder.File("rose.tif");
  Convert({kRose, tif});
  const testing::TRun info = RunCli({"info", tif});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  // rfind with position 0 equals 0 only when the output starts with "70x46 ".
  EXPECT_EQ(info.out.rfind("70x46 ", 0), 0U) << info.out;
  const testing::TRun help = RunCli({"help"});
  EXPECT_NE(help.out.find("*.tif"), std::string::npos);
  EXPECT_NE(help.out.find("*.webp"), std::string::npos);
}

}  // namespace
}  // namespace pixtrel
