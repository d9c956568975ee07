/*
 * Drives TPaintSession by hand with Press, Move and Release calls on a TImageDocument whose edits
 * go to a TUndoList, then checks pixels, the change counter and the undo history. The session and
 * the test share one TPenSetup: the session reads its tool and button colours and writes back
 * picked colours and clone state, so tests change the pen between presses. Each press result
 * reports a repaint, a picked colour or a selection change.
 */
#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/PaintSession.h"
#include "app/document/UndoCommands.h"
#include "app/document/UndoList.h"
#include "support/ErrorMessage.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SameImage;

TEST(PaintSession, AStrokeIsOneUndoStepThatUndoAndRedoMove) {
  TUndoList list;
  TImageDocument document(list, RandomImage(40, 30, TPixelFormat::Bgr24, 3), "a.png");
  const TLinearBitmap before = document.Image();
  const int32_t changes = document.ChangeCount();
  TPenSetup pen;
  TPaintSession session(pen);
  EXPECT_TRUE(session.Press(document, {5, 5}, TPaintButton::Left, false).repaint);
  session.Move(document, {20, 10}, TPaintButton::Left);
  session.Move(document, {60, -8}, TPaintButton::Left);  // past the edge: clamped into the image
  session.Release();
  EXPECT_FALSE(session.Stroking());
  const TLinearBitmap painted = document.Image();
  EXPECT_EQ(painted.GetPixelColor(20, 10), pen.buttonColors[0]);
  // The move to (60, -8) in a 40 x 30 image lands on (39, 0), so the last column of the first row
  // is painted.
  EXPECT_EQ(painted.GetPixelColor(39, 0), pen.buttonColors[0]);
  EXPECT_EQ(document.ChangeCount(), changes + 1);
  // The press, both moves and the release together make one history entry and one change count.
  EXPECT_EQ(list.UndoCount(), 1u);

  UndoCommand(document);
  EXPECT_TRUE(SameImage(document.Image(), before));
  EXPECT_EQ(document.ChangeCount(), changes);
  RedoCommand(document);
  EXPECT_TRUE(SameImage(document.Image(), painted));
}

TEST(PaintSession, PressOutsideTheImageOrAFillThatChangesNothingRecordsNothing) {
  TUndoList list;
  TLinearBitmap white(8, 8, TPixelFormat::Bgr24);
  white.Fill(255);
  TImageDocument document(list, white, "a.png");
  TPenSetup pen;
  TPaintSession session(pen);
  // Columns run 0..7 in an 8-pixel-wide image, so (8, 0) is outside: no stroke starts, and the
  // following Move has nothing to extend.
  EXPECT_FALSE(session.Press(document, {8, 0}, TPaintButton::Left, false).repaint);
  EXPECT_FALSE(session.Stroking());
  session.Move(document, {3, 3}, TPaintButton::Left);
  pen.SelectTool(TPaintTool::Fill);
  session.Press(document, {3, 3}, TPaintButton::Right, false);  // white on white
  // Nothing changed, so nothing is recorded; the black fill below is the first and only step.
  EXPECT_EQ(list.UndoCount(), 0u);
  EXPECT_TRUE(SameImage(document.Image(), white));
  session.Press(document, {3, 3}, TPaintButton::Middle, false);  // black everywhere
  EXPECT_EQ(document.Image().GetPixelColor(7, 7), 0u);
  EXPECT_EQ(list.UndoCount(), 1u);
}

TEST(PaintSession, CtrlClickPicksTheColourAndSetsTheCloneSource) {
  TUndoList list;
  TImageDocument document(list, RandomImage(10, 10, TPixelFormat::Bgr24, 4), "a.png");
  TPenSetup pen;
  TPaintSession session(pen);
  // The last argument is the Ctrl flag; with it the right button copies the pixel under it into
  // buttonColors[1] and records no step.
  EXPECT_TRUE(session.Press(document, {2, 3}, TPaintButton::Right, true).colorPicked);
  EXPECT_EQ(pen.buttonColors[1], document.Image().GetPixelColor(2, 3));

  pen.tool = TPaintTool::Clone;
  EXPECT_EQ(testing::MessageOf([&] {
              session.Press(document, {5, 5}, TPaintButton::Left, false);
            }),
            "Hold Ctrl to set clone source");
  session.Press(document, {1, 1}, TPaintButton::Left, true);
  EXPECT_EQ(pen.cloneState, 1);
  session.Press(document, {4, 6}, TPaintButton::Left, false);
  EXPECT_EQ(pen.cloneState, 2);
  // The offset is the source minus the press point: (1 - 4, 1 - 6) = (-3, -5).
  EXPECT_EQ(pen.cloneOffset, (TPaintPoint{-3, -5}));
  EXPECT_EQ(list.UndoCount(), 1u);  // only the stroke
}

TEST(PaintSession, MaskToolsMakeTheMaskTheSelectionAndUndoAsMaskSteps) {
  TUndoList list;
  TImageDocument document(list, RandomImage(20, 20, TPixelFormat::Bgr24, 5), "a.png");
  const TLinearBitmap image = document.Image();
  TPenSetup pen;
  pen.tool = TPaintTool::PaintSelection;
  TPaintSession session(pen);
  // With the selection-painting tool a press reports a selection change, and the image itself
  // stays untouched.
  EXPECT_TRUE(session.Press(document, {10, 10}, TPaintButton::Left, false).selectionChanged);
  session.Move(document, {15, 10}, TPaintButton::Left);
  session.Release();
  ASSERT_TRUE(document.HasMaskSelection());
  EXPECT_EQ(document.GetSelectionMask().Row(10)[15], 255);
  EXPECT_EQ(document.GetSelectionMask().Row(0)[0], 0);
  EXPECT_TRUE(SameImage(document.Image(), image));

  session.Press(document, {10, 10}, TPaintButton::Middle, false);  // the middle button removes it
  EXPECT_FALSE(document.HasSelection());
  UndoCommand(document);
  ASSERT_TRUE(document.HasMaskSelection());
  EXPECT_EQ(document.GetSelectionMask().Row(10)[15], 255);
}

}  // namespace
}  // namespace pixtrel
