#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "base/Exceptions.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "formats/bmp/BMPLoader.h"
#include "formats/cr2/CR2Loader.h"
#include "formats/ico/ICOLoader.h"
#include "formats/raw/RAWLoader.h"
#include "formats/raw/RawSetupModel.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "streams/MemBlockStream.h"
#include "support/ErrorMessage.h"
#include "support/Files.h"
#include "support/RgbPixels.h"

using namespace pixtrel;
using pixtrel::testing::MessageOf;
using pixtrel::testing::ParsePnm;
using pixtrel::testing::ReadFileText;
using pixtrel::testing::RgbOf;

namespace {

const std::string kData = std::string(PIXTREL_TEST_DATA) + "/raw/";

// Answers the setup question with a function of the model; records the proposal it was shown.
class TScriptedSetup : public TRawLoadQuestions {
public:
  explicit TScriptedSetup(std::function<bool(TRawSetupModel&)> answer) : answer_(std::move(answer)) {}
  bool EditRawSetup(TRawSetupModel& model) override {
    shown = model.Setup();
    return answer_(model);
  }
  TRawSetup shown;

private:
  std::function<bool(TRawSetupModel&)> answer_;
};

// Loads Bytes through the registry's raw loader, showing the setup to Questions (null: headless).
void LoadBytes(TRawLoadQuestions* questions, const std::string& bytes, TLinearBitmap& bitmap) {
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  TLoadOptions options;
  options.Questions = questions;
  RawLoader().LoadFromStream(stream, "DAT", bitmap, options);
}

// Questions of another format only.
struct TScriptedIconChoice : TIconChoice {
  std::optional<int32_t> ChooseIcon(const TIconList&, TColor&) override { return 0; }
};

bool Defined(const char* name) { return GlobalSymbolTable().FindSymbol(name) != nullptr; }

}  // namespace

TEST(RawSetupProposal, FollowsTheFileSize) {
  const struct {
    int64_t fileSize;
    TPixelFormat format;
    int32_t width, height, header;
  } cases[] = {
      {786432, TPixelFormat::Bgr24, 512, 512, 0},        // divisible by 3: 24-bit square
      {1000, TPixelFormat::Indexed8, 40, 25, 0},         // the divisor pair nearest to a square
      {1009, TPixelFormat::Indexed8, 31, 31, 48},        // a prime: square, the rest as header
      {0, TPixelFormat::Indexed8, 1, 1, 0},              // empty: one pixel, which the dialog accepts
      {2, TPixelFormat::Indexed8, 1, 2, 0},              //
      {3, TPixelFormat::Bgr24, 1, 1, 0},                 //
      {2 * 65537, TPixelFormat::Indexed8, 65537, 2, 0},  // the divisor found below the root
      // The largest stream: a prime, so the square is capped at 32768 and the rest is header.
      {2147483647, TPixelFormat::Indexed8, 32768, 32768, 2147483647 - 32768 * 32768},
  };
  for (const auto& c : cases) {
    const TRawSetup setup = ProposeRawSetup(c.fileSize, false);
    EXPECT_EQ(setup.Format, c.format) << c.fileSize;
    EXPECT_EQ(setup.Width, c.width) << c.fileSize;
    EXPECT_EQ(setup.Height, c.height) << c.fileSize;
    EXPECT_EQ(setup.HeaderSize, c.header) << c.fileSize;
    EXPECT_FALSE(setup.Interleaved);
  }
  // The empty file's proposal passes the dialog's checks as it stands.
  TRawSetupModel model(0, ProposeRawSetup(0, true), GlobalSymbolTable());
  EXPECT_TRUE(model.Valid());
}

TEST(RawSetupModel, EditsAreExpressionsOverTheFileSizeAndTheOtherSide) {
  GlobalSymbolTable().SetSymbol("w", std::make_shared<TSymbolValue>(77));  // the user's own w
  {
    TRawSetupModel model(786432, ProposeRawSetup(786432, true), GlobalSymbolTable());
    EXPECT_EQ(model.FileSizeCaption(), "File size: s=786432 bytes (768 kb)");
    EXPECT_EQ(model.WidthText(), "512");
    EXPECT_EQ(EvaluateExpression("s+w+h"), 786432 + 512 + 512);
    model.EditWidth("1024");
    model.EditHeight("s/3/w");
    EXPECT_EQ(model.Setup().Height, 256);
    EXPECT_TRUE(model.Valid());
    model.Swap();
    EXPECT_EQ(model.WidthText(), "256");
    EXPECT_EQ(model.HeightText(), "1024");
    EXPECT_EQ(EvaluateExpression("w*10000+h"), 256 * 10000 + 1024);
    model.EditHeaderSize("s-3*w*h");
    EXPECT_EQ(model.Setup().HeaderSize, 0);
    // Texts that are no value in the edit's range keep the last value and hold OK back.
    const struct {
      void (TRawSetupModel::*edit)(std::string_view);
      const char* text;
    } invalid[] = {{&TRawSetupModel::EditWidth, "0"},
                   {&TRawSetupModel::EditWidth, "32769"},
                   {&TRawSetupModel::EditHeight, "s/"},
                   {&TRawSetupModel::EditHeight, "1/0"},
                   {&TRawSetupModel::EditHeaderSize, "-1"},
                   {&TRawSetupModel::EditHeaderSize, "2000000001"},
                   {&TRawSetupModel::EditWidth, "undefinedname"}};
    for (const auto& c : invalid) {
      (model.*c.edit)(c.text);
      EXPECT_FALSE(model.Valid()) << c.text;
      EXPECT_EQ(model.Setup().Width, 256) << c.text;
      EXPECT_EQ(model.Setup().Height, 1024) << c.text;
      EXPECT_EQ(model.Setup().HeaderSize, 0) << c.text;
      (model.*c.edit)(c.edit == &TRawSetupModel::EditWidth    ? "256"
                      : c.edit == &TRawSetupModel::EditHeight ? "1024"
                                                              : "0");
      EXPECT_TRUE(model.Valid()) << c.text;
    }
    model.SetPixelFormatIndex(0);
    EXPECT_FALSE(model.InterleavedEnabled());
    EXPECT_EQ(model.Setup().Format, TPixelFormat::Indexed8);
  }
  // The dialog's names are gone with it; the user's own w is back.
  EXPECT_FALSE(Defined("s"));
  EXPECT_FALSE(Defined("h"));
  EXPECT_EQ(EvaluateExpression("w"), 77);
  GlobalSymbolTable().RemoveSymbol("w");
}

// ImageMagick's dumps of a known image load back to it with the matching setup. The loader's
// 24-bit order is blue, green, red, so "rgb:" dumps come back with red and blue exchanged.
TEST(RawLoader, ImageMagickDumpsLoadBackToTheirSource) {
  const pixtrel::testing::TRgbImage color = ParsePnm(ReadFileText(kData + "colour.ppm"));
  pixtrel::testing::TRgbImage swapped = color;
  for (size_t i = 0; i < swapped.rgb.size(); i += 3) std::swap(swapped.rgb[i], swapped.rgb[i + 2]);
  const pixtrel::testing::TRgbImage gray = ParsePnm(ReadFileText(kData + "grey.pgm"));
  const struct {
    const char* file;
    int formatIndex;
    bool interleaved;
    const char* header;
    const pixtrel::testing::TRgbImage& expected;
  } cases[] = {
      {"colour_bgr.dat", 1, true, "0", color},   {"colour_bgr_planes.dat", 1, false, "0", color},
      {"colour_rgb.dat", 1, true, "0", swapped}, {"colour_rgb_planes.dat", 1, false, "0", swapped},
      {"grey_gray.dat", 0, true, "0", gray},     {"colour_bgr_header.dat", 1, true, "17", color},
  };
  for (const auto& c : cases) {
    TScriptedSetup setup([&](TRawSetupModel& model) {
      model.SetPixelFormatIndex(c.formatIndex);
      model.SetInterleaved(c.interleaved);
      model.EditHeaderSize(c.header);
      model.EditWidth("11");
      model.EditHeight(c.formatIndex == 1 ? "(s-" + std::string(c.header) + ")/3/w" : "s/w");
      return true;
    });
    TLinearBitmap bitmap;
    LoadBytes(&setup, ReadFileText(kData + c.file), bitmap);
    EXPECT_EQ(bitmap.PixelFormat(), c.formatIndex == 1 ? TPixelFormat::Bgr24 : TPixelFormat::Indexed8) << c.file;
    EXPECT_TRUE(RgbOf(bitmap) == c.expected) << c.file;
  }
}

TEST(RawLoader, PlanesAreBlueGreenRed) {
  TScriptedSetup setup([](TRawSetupModel& model) {
    model.EditWidth("2");
    model.EditHeight("1");
    model.SetPixelFormatIndex(1);
    model.SetInterleaved(false);
    return true;
  });
  TLinearBitmap bitmap;
  LoadBytes(&setup, std::string{10, 11, 20, 21, 30, 31}, bitmap);
  ASSERT_EQ(bitmap.Width(), 2);
  const uint8_t* row = bitmap.Row(0);
  EXPECT_EQ(std::string(row, row + 6), (std::string{10, 20, 30, 11, 21, 31}));
}

// A file of the size last confirmed is proposed what was confirmed; another size gets a guess.
// The one who answers remembers, so previews and other front ends never see it.
TEST(RawLoader, RemembersTheLastConfirmedSetupForFilesOfTheSameSize) {
  TScriptedSetup setup([](TRawSetupModel& model) {
    model.EditWidth("100");
    model.EditHeight("10");
    model.EditHeaderSize("0");
    model.SetPixelFormatIndex(0);
    model.SetInterleaved(false);
    return true;
  });
  TLinearBitmap bitmap;
  LoadBytes(&setup, std::string(1000, 'x'), bitmap);
  EXPECT_EQ(setup.shown.Width, 40);
  LoadBytes(&setup, std::string(1000, 'y'), bitmap);
  EXPECT_EQ(setup.shown, (TRawSetup{100, 10, 0, TPixelFormat::Indexed8, false}));
  LoadBytes(nullptr, std::string(1000, 'h'), bitmap);  // headless: the guess from the size
  EXPECT_EQ(bitmap.Width(), 40);
  LoadBytes(&setup, std::string(1009, 'z'), bitmap);
  EXPECT_EQ(setup.shown, (TRawSetup{31, 31, 48, TPixelFormat::Indexed8, false}));  // the plane order is kept
  EXPECT_EQ(bitmap.Width(), 100);
}

// Cancelled, failing or throwing: the caller's image stays, and s, w and h leave the table.
TEST(RawLoader, FailuresLeaveTheImageAndTheSymbolTable) {
  const struct {
    std::string bytes;
    std::function<bool(TRawSetupModel&)> answer;  // null: headless
    std::string message;
  } cases[] = {
      {std::string(1000, 'x'), [](TRawSetupModel&) { return false; }, "Operation aborted"},
      {std::string(1000, 'x'), [](TRawSetupModel&) -> bool { throw EInOutError("shell failed"); }, "shell failed"},
      {std::string(1000, 'x'),
       [](TRawSetupModel& model) {
         model.EditHeight("26");
         return true;
       },
       "Read less than expected"},
      {std::string(1000, 'x'),
       [](TRawSetupModel& model) {
         model.EditHeaderSize("1");
         return true;
       },
       "Read less than expected"},
      {std::string(), nullptr, "Read less than expected"},  // the empty file's one pixel is missing
      {std::string(3000, 'x'),
       [](TRawSetupModel& model) {
         model.EditWidth("32768");
         model.EditHeight("32768");
         return true;
       },
       "Out of memory"},  // 3 GiB of pixels: the size is computed in 64 bits
  };
  for (const auto& c : cases) {
    std::optional<TScriptedSetup> setup;
    if (c.answer) setup.emplace(c.answer);
    TLinearBitmap bitmap(3, 2, TPixelFormat::Bgr24);
    bitmap.FillColor(0x123456);
    EXPECT_EQ(MessageOf([&] { LoadBytes(setup ? &*setup : nullptr, c.bytes, bitmap); }), c.message);
    EXPECT_EQ(bitmap.Width(), 3) << c.message;
    EXPECT_EQ(bitmap.GetPixelColor(2, 1), 0x123456u) << c.message;
    for (const char* name : {"s", "w", "h"}) EXPECT_FALSE(Defined(name)) << name << " after " << c.message;
  }
}

// The catch-all claims exactly the extensions no other loader claims, for a load whose questions
// can ask for the setup; a load without them (a preview, batch use) leaves such names unsupported.
TEST(RawLoader, CatchAllClaimsWhatNoOtherLoaderClaims) {
  TBitmapLoaders& registry = BitmapLoaders();
  TScriptedSetup setup([](TRawSetupModel&) { return false; });
  TLoadOptions asking;
  asking.Questions = &setup;
  EXPECT_EQ(&registry.FindLoader("XYZ", asking), &RawLoader());
  EXPECT_EQ(&registry.FindLoader("bmp", asking), &BMPLoader());
  EXPECT_EQ(&registry.FindLoader("cr2", asking), &CR2Loader());
  EXPECT_THROW(registry.FindSaver("XYZ"), EUnsupportedFileFormat);
  EXPECT_EQ(MessageOf([&] { registry.FindLoader("XYZ"); }), "Unsupported file format: XYZ");
  TScriptedIconChoice otherQuestions;
  TLoadOptions notRaw;
  notRaw.Questions = &otherQuestions;
  EXPECT_THROW(registry.FindLoader("XYZ", notRaw), EUnsupportedFileFormat);
}
