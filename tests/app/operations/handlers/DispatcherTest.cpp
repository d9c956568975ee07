/*
 * Tests for TImageDispatcher, which runs a command on a TBitmapDocument and asks a TOperationUi
 * for parameters and a feather. Each test builds a document, may set a selection, and wires a
 * TFakeUi whose answers it chooses. It then calls Run with a command id and checks the document's
 * pixels, kind, undo names and change count, or the message of the exception thrown. The reference
 * images are read from the operations folder of the test data.
 */
#include "app/operations/handlers/ImageDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/operations/handlers/BitmapDocument.h"
#include "app/operations/handlers/ImageKind.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

// Answers the dispatcher's questions as a test tells it to, and counts them.
struct TFakeUi : TOperationUi {
  // Accepts the parameters unchanged by default; tests swap in a lambda that returns false to
  // cancel, or one that writes a value the operation refuses.
  std::function<bool(TParameterValues&)> edit = [](TParameterValues&) { return true; };
  bool featherOk = true;
  int32_t featherAnswer = 16;
  int32_t featherAsked = -1;  // the feather the last question offered
  int featherQuestions = 0;

  bool EditParameters(const TCommandRow&, TLinearBitmap&, TParameterValues& values) override { return edit(values); }
  // Records the offered feather, replaces it with featherAnswer and returns featherOk. The tests
  // then read Feather() to see whether the dispatcher kept the answer.
  bool AskFeather(int32_t& feather) override {
    ++featherQuestions;
    featherAsked = feather;
    feather = featherAnswer;
    return featherOk;
  }
};

const std::string kFolder = std::string(PIXTREL_TEST_DATA) + "/operations/";

TLinearBitmap Load(const std::string& name) {
  BitmapLoaders();
  TLinearBitmap image;
  image.LoadFromFile(kFolder + name);
  return image;
}

// Compares size and format first, then only Width * PixelSize bytes of each row, so any bytes
// after a row's last pixel are never compared.
bool SameBytes(const TLinearBitmap& a, const TLinearBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat()) return false;
  const int32_t row = a.Width() * a.PixelSize();
  for (int32_t y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Row(y), a.Row(y) + row, b.Row(y))) return false;
  return true;
}

// The corners are inclusive, as the check in the feather-zero test shows: x 50..149 and y 60..139,
// a 100 by 80 block.
constexpr TSelectionRect kRect{50, 60, 149, 139};

TEST(ImageDispatcher, FeatherZeroChangesExactlyTheSelectedRectangle) {
  const TLinearBitmap original = Load("random_bgr24.png");
  ASSERT_EQ(original.PixelFormat(), TPixelFormat::Bgr24);
  TBitmapDocument document(original);
  document.SetSelection(kRect);
  TFakeUi ui;
  ui.featherAnswer = 0;
  TImageDispatcher dispatcher(document, ui);
  dispatcher.Run(TCommandId::Invert);
  EXPECT_EQ(ui.featherQuestions, 1);
  EXPECT_EQ(dispatcher.Feather(), 0);
  // Walks a 256 by 256 image at three bytes per pixel. With feather 0 every channel inside the
  // rectangle must be inverted (40 becomes 215) and every one outside left as it was.
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const bool inside = x >= 50 && x <= 149 && y >= 60 && y <= 139;
      for (int32_t k = 0; k < 3; ++k) {
        const uint8_t before = original.Row(y)[x * 3 + k], after = document.Image().Row(y)[x * 3 + k];
        ASSERT_EQ(after, inside ? 255 - before : before) << x << "," << y;
      }
    }
}

// The focus blur takes its amounts from the selection mask, so it offers a narrow feather: the
// setting becomes 2 when it was 3 or more, with or without a selection.
TEST(ImageDispatcher, FocusBlurLowersTheFeatherToTwo) {
  // Each pair is the setting and the feather expected afterwards: 16 and 3 fall to 2, while 2, 1
  // and 0 stay as they are.
  const struct { int32_t setting, offered; } cases[] = {{16, 2}, {3, 2}, {2, 2}, {1, 1}, {0, 0}};
  for (const bool withSelection : {true, false}) {
    for (const auto& test : cases) {
      TBitmapDocument document(TLinearBitmap(24, 16, TPixelFormat::Bgr24));
      if (withSelection) document.SetSelection({2, 2, 9, 9});
      TFakeUi ui;
      // 7 differs from every offered value, so a Feather() of 7 proves the dispatcher stored the
      // answer rather than the lowered offer.
      ui.featherAnswer = 7;
      TImageDispatcher dispatcher(document, ui);
      dispatcher.SetFeather(test.setting);
      dispatcher.Run(TCommandId::OutOfFocusBlur);
      if (withSelection) {
        EXPECT_EQ(ui.featherAsked, test.offered) << test.setting;
        EXPECT_EQ(dispatcher.Feather(), 7);
      } else {
        EXPECT_EQ(ui.featherQuestions, 0);
        EXPECT_EQ(dispatcher.Feather(), test.offered) << test.setting;
      }
    }
  }
  // Other operations keep the setting.
  TBitmapDocument document(TLinearBitmap(24, 16, TPixelFormat::Bgr24));
  TFakeUi ui;
  TImageDispatcher dispatcher(document, ui);
  dispatcher.SetFeather(16);
  dispatcher.Run(TCommandId::Invert);
  EXPECT_EQ(dispatcher.Feather(), 16);
}

TEST(ImageDispatcher, FeatherSixteenEqualsTheNumpyReference) {
  const TLinearBitmap expected = Load("invert_select_f16.png");
  for (int32_t maxUndo : {4, 0}) {  // without an undo step a private copy serves as Before
    TBitmapDocument document(Load("random_bgr24.png"), maxUndo);
    document.SetSelection(kRect);
    TFakeUi ui;
    TImageDispatcher dispatcher(document, ui);
    dispatcher.Run(TCommandId::Invert);
    EXPECT_TRUE(SameBytes(document.Image(), expected)) << "MaxUndo " << maxUndo;
    // An undo step is named only when MaxUndo allows one. The change count is 1 in both cases.
    EXPECT_EQ(document.UndoNames().size(), maxUndo > 0 ? 1u : 0u);
    EXPECT_EQ(document.ChangeCount(), 1);
  }
}

TEST(ImageDispatcher, RecordsUndoUnderTheCaptionAndDropsItOnCancel) {
  TLinearBitmap image(4, 4, TPixelFormat::Bgr24);
  // Every byte is 40, so one inversion gives 255 - 40 = 215 at the first byte.
  image.Fill(40);
  TBitmapDocument document(image);
  TFakeUi ui;
  TImageDispatcher dispatcher(document, ui);
  dispatcher.Run(TCommandId::Invert);
  EXPECT_EQ(document.UndoNames(), std::vector<std::string>{"Invert"});
  EXPECT_EQ(document.Image().Row(0)[0], 215);

  // Cancelling the parameters leaves the image, the single undo step and the change count of 1
  // untouched.
  ui.edit = [](TParameterValues&) { return false; };
  dispatcher.Run(TCommandId::Invert);
  EXPECT_EQ(document.UndoNames().size(), 1u);
  EXPECT_EQ(document.ChangeCount(), 1);
  EXPECT_EQ(document.Image().Row(0)[0], 215);
}

TEST(ImageDispatcher, PaletteImagesInvertThePaletteAndAreNeverLimited) {
  TLinearBitmap image(8, 8, TPixelFormat::Indexed8);
  image.Fill(3);
  image.Palette()[3] = {10, 20, 30};
  TBitmapDocument document(image);
  ASSERT_EQ(document.Kind(), kKindPaletteImage);
  document.SetSelection({1, 1, 4, 4});
  TFakeUi ui;
  TImageDispatcher dispatcher(document, ui);
  dispatcher.Run(TCommandId::Invert);
  EXPECT_EQ(ui.featherQuestions, 0);
  // (5,5) lies outside the selection yet keeps index 3. Only the palette changes, each entry
  // becoming 255 minus itself, and no feather question is asked.
  EXPECT_EQ(document.Image().Row(5)[5], 3);
  EXPECT_EQ(document.Image().Palette()[3], (TPaletteEntry{245, 235, 225}));
}

TEST(ImageDispatcher, TwoPalettesAreBlendedInColorNeverByIndex) {
  // "Treat as grayscale" swaps a colour palette for the grey ramp; limited to a selection, the
  // outside keeps its colours, so the result must become a 24-bit image.
  TLinearBitmap image(6, 6, TPixelFormat::Indexed8);
  image.Fill(7);
  image.Palette()[7] = {0, 0, 200};  // red
  TBitmapDocument document(image);
  document.SetSelection({2, 2, 3, 3});
  TFakeUi ui;
  ui.featherAnswer = 0;
  TImageDispatcher dispatcher(document, ui);
  dispatcher.Run(TCommandId::TreatAsGrayscale);
  const TLinearBitmap& result = document.Image();
  ASSERT_EQ(result.PixelFormat(), TPixelFormat::Bgr24);
  EXPECT_EQ(document.Kind(), kKindColorImage);
  // (0,0) is outside the 2..3 selection and keeps palette entry 7's colour. Blending the two
  // palettes by index would have mixed the grey and colour tables.
  EXPECT_EQ(result.GetPixelColor(0, 0), TColor{200});       // outside: still red
  EXPECT_EQ(result.GetPixelColor(2, 2), TColor{0x070707});  // inside: grey level 7
}

TEST(ImageDispatcher, FailureMarksTheDocumentChangedAndKeepsTheUndoStep) {
  TLinearBitmap image(4, 4, TPixelFormat::Bgr24);
  image.Fill(40);
  TBitmapDocument document(image);
  TFakeUi ui;
  ui.edit = [](TParameterValues& values) {
    values.SetNumber("gamma", -1);  // a gamma the inversion refuses
    return true;
  };
  TImageDispatcher dispatcher(document, ui);
  // The refused gamma throws "Invalid gamma", but the run still counts as one change and keeps the
  // undo step recorded before the operation ran.
  EXPECT_EQ(testing::MessageOf([&] { dispatcher.Run(TCommandId::Invert); }), "Invalid gamma");
  EXPECT_EQ(document.ChangeCount(), 1);
  EXPECT_EQ(document.UndoNames().size(), 1u);
}

// A document whose undo recording fails as on a full disk.
struct TFullDiskDocument : TBitmapDocument {
  using TBitmapDocument::TBitmapDocument;
  // Throws on every recording. The test below shows the dispatcher then calls ClearUndo once and
  // still produces the same limited, feathered result as the reference image.
  bool RecordUndo(std::string_view) override { throw EOSError("No space left on device"); }
  void ClearUndo() override { ++clears; }
  int clears = 0;
};

TEST(ImageDispatcher, FailedUndoRecordingClearsTheListAndStillLimits) {
  TFullDiskDocument document(Load("random_bgr24.png"));
  document.SetSelection(kRect);
  TFakeUi ui;
  TImageDispatcher dispatcher(document, ui);
  dispatcher.Run(TCommandId::Invert);
  EXPECT_EQ(document.clears, 1);
  EXPECT_TRUE(SameBytes(document.Image(), Load("invert_select_f16.png")));
}

TEST(ImageDispatcher, RefusesMissingHandlersAndOtherKinds) {
  TLinearBitmap image(4, 4, TPixelFormat::Bgr24);
  image.Fill(1);
  TBitmapDocument document(image);
  TFakeUi ui;
  TImageDispatcher dispatcher(document, ui);
  const struct {
    TCommandId command;
    const char* message;
  } cases[] = {
      {TCommandId::TreatAsGrayscale, kOperationNotForThisImage},  // colour image
      {TCommandId::ConvertTo24Bit, kOperationNotForThisImage},    // already 24-bit
      {TCommandId::FourierTransform, kOperationNotForThisImage},  // not an image command
      {TCommandId::Save, kOperationNotForThisImage},
  };
  // Each command is refused with kOperationNotForThisImage before anything is recorded, so the
  // undo list stays empty and the change count stays 0.
  for (const auto& c : cases) EXPECT_EQ(testing::MessageOf([&] { dispatcher.Run(c.command); }), c.message);
  EXPECT_TRUE(document.UndoNames().empty());
  EXPECT_EQ(document.ChangeCount(), 0);
}

TEST(ImageDispatcher, ConvertTo24BitSkipsTheSelectionAndSetsTheKind) {
  TLinearBitmap image(4, 4, TPixelFormat::Indexed8);
  image.Fill(9);
  TBitmapDocument document(image);
  document.SetSelection({0, 0, 1, 1});
  TFakeUi ui;
  TImageDispatcher dispatcher(document, ui);
  dispatcher.Run(TCommandId::ConvertTo24Bit);
  // Converting asks no feather despite the selection. (3,3) lies outside the selection {0,0,1,1},
  // so its converted grey 0x090909 shows the whole image was converted.
  EXPECT_EQ(ui.featherQuestions, 0);
  EXPECT_EQ(document.Kind(), kKindColorImage);
  EXPECT_EQ(document.Image().GetPixelColor(3, 3), TColor{0x090909});
}

}  // namespace
}  // namespace pixtrel
