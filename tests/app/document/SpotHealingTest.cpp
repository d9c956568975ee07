// Spot healing through the painting session: a stroke over a defect in a known periodic texture
// fills it back close to the texture, as one undo step; a failed or stopped fill changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/PaintSession.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"
#include "image/Color.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::SameImage;

constexpr int32_t kSide = 96;

// Smooth waves with periods of 16, 12 and 20 pixels: a texture whose every pixel is known from
// the formula, independent of any fill.
double Wave(int32_t x, int32_t y, int32_t channel) {
  const double tau = 2 * std::numbers::pi;
  switch (channel) {
    case 0: return 128 + 60 * std::sin(tau * x / 16);
    case 1: return 128 + 60 * std::sin(tau * y / 12);
    default: return 128 + 50 * std::sin(tau * (x + y) / 20);
  }
}

TLinearBitmap Texture(TPixelFormat format) {
  TLinearBitmap image(kSide, kSide, format);
  if (format == TPixelFormat::Indexed8) GrayRamp(image.Palette(), kPaletteEntryCount);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x)
      for (int32_t c = 0; c < image.PixelSize(); ++c)
        image.Row(y)[x * image.PixelSize() + c] = static_cast<uint8_t>(std::lround(Wave(x, y, c)));
  return image;
}

// A dark blot over the texture.
void AddDefect(TLinearBitmap& image) {
  for (int32_t y = 42; y < 50; ++y)
    for (int32_t x = 40; x < 52; ++x)
      for (int32_t c = 0; c < image.PixelSize(); ++c) image.Row(y)[x * image.PixelSize() + c] = 10;
}

// Peak signal-to-noise ratio of Image against the wave inside Mask.
double PsnrInside(const TLinearBitmap& image, const TLinearBitmap& mask) {
  double squares = 0;
  int64_t count = 0;
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      if (mask.Row(y)[x] == 0) continue;
      for (int32_t c = 0; c < image.PixelSize(); ++c) {
        const double error = image.Row(y)[x * image.PixelSize() + c] - Wave(x, y, c);
        squares += error * error;
        ++count;
      }
    }
  EXPECT_GT(count, 0);
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(count) / squares);
}

TEST(SpotHealing, AStrokeOverADefectRestoresTheTextureAsOneUndoStep) {
  for (const TPixelFormat format : {TPixelFormat::Bgr24, TPixelFormat::Indexed8}) {
    SCOPED_TRACE(format == TPixelFormat::Bgr24 ? "colour" : "grey");
    TUndoList list;
    TLinearBitmap damaged = Texture(format);
    AddDefect(damaged);
    TImageDocument document(list, damaged, "a.png");
    const int32_t changes = document.ChangeCount();
    TPenSetup pen;
    pen.SelectTool(TPaintTool::SpotHealing);
    TPaintSession session(pen);
    session.Press(document, {41, 46}, TPaintButton::Left, false);
    session.Move(document, {50, 46}, TPaintButton::Left);
    ASSERT_TRUE(document.HasMaskSelection());
    const TLinearBitmap stroke = document.GetSelectionMask();
    EXPECT_EQ(list.UndoCount(), 0u);  // painting the area records nothing yet

    EXPECT_TRUE(session.Release(document).repaint);
    EXPECT_FALSE(document.HasSelection());
    EXPECT_GE(PsnrInside(document.Image(), stroke), 25);
    EXPECT_EQ(document.ChangeCount(), changes + 1);
    ASSERT_EQ(list.UndoCount(), 1u);
    EXPECT_EQ(list.UndoName(), "Spot healing");
    UndoCommand(document);
    EXPECT_TRUE(SameImage(document.Image(), damaged));
    EXPECT_EQ(document.ChangeCount(), changes);
  }
}

// A fill that fails (nothing known to match) or that the user stops leaves the image,
// the change counter and the history as they were, and the stroke's selection gone.
TEST(SpotHealing, AFailedOrStoppedFillChangesNothing) {
  TUndoList list;
  const TLinearBitmap original = Texture(TPixelFormat::Bgr24);
  TImageDocument document(list, original, "a.png");
  const int32_t changes = document.ChangeCount();
  TPenSetup pen;
  pen.SelectTool(TPaintTool::SpotHealing);
  TPaintSession session(pen);

  session.Press(document, {40, 40}, TPaintButton::Left, false);
  const auto stop = [](const TTextureProgress&) { return false; };
  EXPECT_THROW(session.Release(document, {.Progress = stop, .RunFill = {}}), EAbort);

  pen.SetSize(TPenSetup::kMaxSize);  // covers the whole image: no window left to match
  session.Press(document, {48, 48}, TPaintButton::Left, false);
  EXPECT_EQ(testing::MessageOf([&] { session.Release(document); }), "Texel size too large for image");

  EXPECT_TRUE(SameImage(document.Image(), original));
  EXPECT_FALSE(document.HasSelection());
  EXPECT_EQ(document.ChangeCount(), changes);
  EXPECT_EQ(list.UndoCount(), 0u);
}

// The release heals only what a spot-healing stroke painted: a selection made with another tool
// stays, and a press outside the image starts no stroke.
TEST(SpotHealing, OnlyASpotHealingStrokeHeals) {
  TUndoList list;
  const TLinearBitmap original = Texture(TPixelFormat::Bgr24);
  TImageDocument document(list, original, "a.png");
  TPenSetup pen;
  pen.SelectTool(TPaintTool::PaintSelection);
  TPaintSession session(pen);
  session.Press(document, {20, 20}, TPaintButton::Left, false);
  session.Release(document);
  pen.SelectTool(TPaintTool::SpotHealing);
  session.Press(document, {-3, 20}, TPaintButton::Left, false);
  EXPECT_FALSE(session.Release(document).repaint);
  EXPECT_TRUE(document.HasMaskSelection());
  EXPECT_TRUE(SameImage(document.Image(), original));
  EXPECT_EQ(list.UndoCount(), 1u);  // the painted selection's own step
}

}  // namespace
}  // namespace pixtrel
