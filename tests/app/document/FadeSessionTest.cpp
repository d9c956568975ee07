/*
 * Tests TFadeSession on a real TUndoList and document. Creating a session records a "Fade" step
 * while keeping the image before the previous operation readable. Compute blends from that
 * previous image (0) to the current one (100). Accept stores the result as one change, and Cancel
 * restores the image, its kind and the list. Further cases cover refusal with no step to read, a
 * size change, and a palette image handled as colour.
 */
#include "app/document/FadeSession.h"

#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"
#include "app/operations/handlers/ImageKind.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SameImage;

// An "operation": record the step, then change every byte.
void Scramble(TImageDocument& document) {
  // Recording comes before the change, so the step holds the image as it was before scrambling.
  RecordUndoStep(document, "Scramble", false);
  TLinearBitmap& image = document.Image();
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width() * image.PixelSize(); ++x) image.Row(y)[x] ^= 0x5A;
  document.MarkChanged();
}

// The fade reads the step before its own: with one step allowed, recording "Fade" drops it
// from the list, and under memory pressure recording moves it to a file. Either way the fade
// still sees it.
TEST(FadeSession, RecordsItsOwnStepFirstAndStillReadsThePreviousImage) {
  // With 1, recording Fade pushes Scramble out of the list; with 4, both stay. That is the
  // min(maxUndo, 2) below: 1 or 2.
  for (int32_t maxUndo : {1, 4}) {
    testing::TFakeMemoryGauge gauge;
    TUndoList list(maxUndo, gauge);
    const TLinearBitmap original = RandomImage(30, 20, TPixelFormat::Bgr24, 1);
    TImageDocument document(list, original, "a.png");
    Scramble(document);
    const TLinearBitmap scrambled = document.Image();
    // Free memory of 0 sets up the pressure the comment above describes, for the moment Fade is
    // recorded.
    gauge.free = 0;
    TFadeSession fade(document);
    EXPECT_EQ(list.UndoName(), "Fade");
    EXPECT_EQ(list.UndoCount(), std::min(maxUndo, 2));
    TLinearBitmap result;
    fade.Compute(TFadeMode::All, 0, result);
    EXPECT_TRUE(SameImage(result, original)) << maxUndo;
    fade.Compute(TFadeMode::All, 100, result);
    EXPECT_TRUE(SameImage(result, scrambled)) << maxUndo;
    // The count is taken before Accept, so exactly one more change is expected.
    const int32_t changes = document.ChangeCount();
    fade.Compute(TFadeMode::All, 0, result);
    fade.Accept(std::move(result));
    EXPECT_TRUE(SameImage(document.Image(), original));
    EXPECT_EQ(document.ChangeCount(), changes + 1);
    // Undoing Fade gives back the scrambled image, not the original.
    UndoCommand(document);  // undoing the fade gives the scrambled image back
    EXPECT_TRUE(SameImage(document.Image(), scrambled));
  }
}

TEST(FadeSession, RefusesAnotherSizeAndRecordsNothing) {
  TUndoList list;
  TImageDocument document(list, RandomImage(4, 4, TPixelFormat::Bgr24, 2), "a.png");
  // A fresh document has no step before the fade to read, so constructing the session throws.
  EXPECT_EQ(testing::MessageOf([&] { TFadeSession fade(document); }), "Can't undo");
  RecordUndoStep(document, "Resize...", false);
  // The recorded step is 4 by 4 but the current image is 5 wide, so the session refuses. The list
  // keeps only "Resize", with its "..." trimmed.
  document.Image() = RandomImage(5, 4, TPixelFormat::Bgr24, 3);
  EXPECT_EQ(testing::MessageOf([&] { TFadeSession fade(document); }), "Invalid bitmap size");
  EXPECT_EQ(list.UndoCount(), 1);
  EXPECT_EQ(list.UndoName(), "Resize");
}

TEST(FadeSession, APaletteImageFadesInColorAndCancelGivesItBack) {
  TUndoList list;
  TLinearBitmap palette = RandomImage(6, 6, TPixelFormat::Indexed8, 4);
  // Changing entry 0 keeps the document's kind as a palette image, not a grey one.
  palette.Palette()[0] = TPaletteEntry{10, 200, 30};  // no longer the grey ramp
  TImageDocument document(list, palette, "p.png");
  ASSERT_EQ(document.Kind(), kKindPaletteImage);
  Scramble(document);
  const TLinearBitmap scrambled = document.Image();
  {
    TFadeSession fade(document);
    // While the session lives, both images are Bgr24 and the kind is colour; Cancel puts the
    // palette image back.
    EXPECT_EQ(document.Image().PixelFormat(), TPixelFormat::Bgr24);
    EXPECT_EQ(document.Kind(), kKindColorImage);
    EXPECT_EQ(fade.Previous().PixelFormat(), TPixelFormat::Bgr24);
    fade.Cancel();
  }
  EXPECT_TRUE(SameImage(document.Image(), scrambled));
  EXPECT_EQ(document.Kind(), kKindPaletteImage);
  // After Cancel, no Fade step remains; Scramble is on top again.
  EXPECT_EQ(list.UndoName(), "Scramble");
}

TEST(FadeSession, WorksWithoutRecording) {
  // A list allowing 0 steps records nothing, so the session has no previous image and refuses.
  TUndoList list(0);
  TImageDocument document(list, RandomImage(4, 4, TPixelFormat::Bgr24, 5), "a.png");
  EXPECT_EQ(testing::MessageOf([&] { TFadeSession fade(document); }), "Can't undo");
}

}  // namespace
}  // namespace pixtrel
