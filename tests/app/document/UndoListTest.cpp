/*
 * Tests the undo list through a real image document, with operations run by the image dispatcher
 * as the main window runs them and UndoCommand, RedoCommand and RecordUndoStep acting on the list
 * the document was built with. Each test builds its own list and document, so no state carries
 * between tests. The cases cover the step limit, redo clearing, byte-exact round trips, the change
 * counter around a save point, disabled recording, step names, snapshots swapped to unnamed
 * temporary files, an undo that fails, mask steps and the undo, redo and fade command states.
 */
#include "app/document/UndoList.h"

#include <gtest/gtest.h>

#include "app/document/DocumentTestSupport.h"
#include "app/document/ImageDocument.h"
#include "app/document/UndoCommands.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "app/operations/handlers/ImageKind.h"
#include "app/operations/handlers/OperationUi.h"
#include "image/LoaderRegistry.h"
#include "support/ErrorMessage.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::RandomImage;
using testing::SameImage;

// Answers the dispatcher's questions without a window: every parameter dialog is accepted with the
// values it was given, and the feather question is declined.
struct TAcceptingUi : TOperationUi {
  bool EditParameters(const TCommandRow&, TLinearBitmap&, TParameterValues&) override { return true; }
  bool AskFeather(int32_t&) override { return false; }
};

// Runs an operation on the document the way the main window does: dispatcher, undo step first.
void Operate(TImageDocument& document, TCommandId command) {
  TAcceptingUi ui;
  TImageDispatcher(document, ui).Run(command);
}

TEST(UndoList, KeepsTheNewestMaxUndoStepsAndForgetsRedoOnANewStep) {
  TUndoList list;
  TImageDocument document(list, RandomImage(6, 4, TPixelFormat::Bgr24, 1), "New0001");
  // One rotation first, then four inverts: five steps against a list built without a limit
  // argument.
  for (int i = 0; i < 5; ++i) Operate(document, i == 0 ? TCommandId::RotateLeft : TCommandId::Invert);
  // Only four of the five steps remain, so the default limit is four and the first recorded step
  // was dropped.
  EXPECT_EQ(list.UndoCount(), 4);
  EXPECT_EQ(list.UndoName(), "Invert");
  // The oldest step (the rotation) is gone: four undos give the image after it, 4 x 6.
  for (int i = 0; i < 3; ++i) UndoCommand(document);
  // Three undos move three of the four steps to the redo side, leaving one to undo.
  EXPECT_EQ(list.RedoCount(), 3);
  Operate(document, TCommandId::Invert);
  EXPECT_EQ(list.RedoCount(), 0);
  // The new step discarded all three redo steps: the one remaining undo plus the new one makes
  // two.
  EXPECT_EQ(list.UndoCount(), 2);
  while (list.UndoCount() > 0) UndoCommand(document);
  EXPECT_EQ(document.Image().Width(), 4);
}

TEST(UndoList, UndoThenRedoGivesTheSameBytesAndUndoRestoresTheSize) {
  TUndoList list;
  const TLinearBitmap original = RandomImage(7, 5, TPixelFormat::Bgr24, 2);
  TImageDocument document(list, original, "a.png");
  Operate(document, TCommandId::RotateLeft);
  const TLinearBitmap rotated = document.Image();
  // Rotating the 7 x 5 image left makes it 5 wide; the ASSERT ends the test if the rotation did
  // not run.
  ASSERT_EQ(rotated.Width(), 5);
  UndoCommand(document);
  EXPECT_TRUE(SameImage(document.Image(), original));
  // The undone step now names the redo side.
  EXPECT_EQ(list.RedoName(), "Rotate left");
  RedoCommand(document);
  EXPECT_TRUE(SameImage(document.Image(), rotated));
  EXPECT_EQ(list.RedoCount(), 0);
  EXPECT_EQ(list.UndoCount(), 1);
}

TEST(UndoList, ChangeCounterComesBackToZeroAndStaysModifiedPastTheSavePoint) {
  BitmapLoaders();
  testing::TempDir folder;
  TUndoList list;
  TImageDocument document(list, RandomImage(4, 4, TPixelFormat::Bgr24, 3), "New0001");
  EXPECT_EQ(document.ChangeCount(), 1);
  Operate(document, TCommandId::Invert);
  // Saving sets the save point, so the counter reads 0 right after.
  document.SaveAs(folder.File("saved.png"));
  std::vector<int32_t> counts = {document.ChangeCount()};
  Operate(document, TCommandId::Invert);
  counts.push_back(document.ChangeCount());
  UndoCommand(document);
  counts.push_back(document.ChangeCount());
  UndoCommand(document);  // past the save point
  counts.push_back(document.ChangeCount());
  RedoCommand(document);
  counts.push_back(document.ChangeCount());
  // Traced: save 0, invert 1, undo back to the save point 0, undo past it 10000, redo 10001; the
  // redo brings back the saved image, yet the counter stays far from zero, so the document still
  // counts as modified.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 0, 10000, 10001}));
}

TEST(UndoList, EmptyListsRaiseAndRecordingOffRecordsNothing) {
  TUndoList list;
  TLinearBitmap image = RandomImage(2, 2, TPixelFormat::Bgr24, 5);
  uint8_t kind = 3;
  // A fresh list has nothing on either side, so each call raises with its own message.
  EXPECT_EQ(testing::MessageOf([&] { list.Undo(image, kind); }), "Can't undo");
  EXPECT_EQ(testing::MessageOf([&] { list.Redo(image, kind); }), "Can't redo");
  for (int32_t maxUndo : {0, -1}) {
    TUndoList off(maxUndo);
    TImageDocument document(off, RandomImage(3, 3, TPixelFormat::Bgr24, 6), "a.png");
    EXPECT_EQ(off.Push(), nullptr);
    // RecordUndoStep reports false when no step was taken.
    EXPECT_FALSE(RecordUndoStep(document, "Invert", false));
    Operate(document, TCommandId::Invert);  // the dispatcher carries on without a step
    EXPECT_EQ(off.UndoCount(), 0);
    UndoCommand(document);  // and Undo does nothing
    // Two: the invert still counted as a change, and the undo, with nothing recorded, took none
    // back.
    EXPECT_EQ(document.ChangeCount(), 2);
  }
}

TEST(UndoList, StepNamesLoseEllipsisTrailingDotsAndAccelerators) {
  TUndoList list;
  TImageDocument document(list, RandomImage(2, 2, TPixelFormat::Bgr24, 7), "a.png");
  // One case per rule: three dots, two dots, an accelerator ampersand, and a caption with nothing
  // to remove.
  const std::pair<const char*, const char*> cases[] = {
      {"Resize...", "Resize"}, {"Fade..", "Fade"}, {"&Sharpen", "Sharpen"}, {"Crop", "Crop"}};
  for (const auto& [caption, name] : cases) {
    // Each call records a new newest step, so UndoName reads the name just made; the four cases
    // fit the default limit of four.
    RecordUndoStep(document, caption, false);
    EXPECT_EQ(list.UndoName(), name) << caption;
  }
}

// Swapping under memory pressure: every snapshot goes to an unnamed temporary file, comes back
// byte for byte, and nothing stays behind.
TEST(UndoList, SwappedSnapshotsRestoreExactlyAndLeaveNothingBehind) {
  // Counted before the list exists, so the checks after the block show that every descriptor was
  // closed and no folder entry was left.
  const int descriptorsBefore = testing::TemporaryDescriptors();
  const int entriesBefore = testing::TemporaryFolderEntries();
  {
    testing::TFakeMemoryGauge gauge;
    // With no free memory reported, each snapshot goes to a file as soon as it is taken.
    gauge.free = 0;
    TUndoList list(4, gauge);
    const TLinearBitmap original = RandomImage(33, 17, TPixelFormat::Bgr24, 8);
    TImageDocument document(list, original, "a.png");
    Operate(document, TCommandId::Invert);
    const TLinearBitmap inverted = document.Image();
    Operate(document, TCommandId::RotateLeft);
    EXPECT_TRUE(list.LastUndo()->InFile());
    EXPECT_EQ(testing::TemporaryDescriptors(), descriptorsBefore + 2);
    EXPECT_EQ(testing::TemporaryFolderEntries(), entriesBefore);  // unnamed files only
    UndoCommand(document);
    EXPECT_TRUE(SameImage(document.Image(), inverted));
    UndoCommand(document);
    EXPECT_TRUE(SameImage(document.Image(), original));
    RedoCommand(document);
    EXPECT_TRUE(SameImage(document.Image(), inverted));
  }
  EXPECT_EQ(testing::TemporaryDescriptors(), descriptorsBefore);
  EXPECT_EQ(testing::TemporaryFolderEntries(), entriesBefore);
}

TEST(UndoList, SwapsOlderSnapshotsOnlyWhenMemoryRunsShort) {
  testing::TFakeMemoryGauge gauge;
  // The gauge starts with its own free-memory figure, enough that the first two snapshots stay in
  // memory.
  TUndoList list(4, gauge);
  TImageDocument document(list, RandomImage(10, 10, TPixelFormat::Bgr24, 9), "a.png");
  RecordUndoStep(document, "one", false);
  RecordUndoStep(document, "two", false);
  EXPECT_FALSE(list.LastUndo()->InFile());
  // Kept to check later that this older snapshot, taken while memory sufficed, is moved out.
  std::shared_ptr<TUndoItem> first = list.LastUndo();
  gauge.free = 299;  // below one 300-byte snapshot: the next recording moves the older ones
  RecordUndoStep(document, "three", false);
  EXPECT_TRUE(first->InFile());
  EXPECT_TRUE(list.LastUndo()->InFile());  // a copy needs twice its size: straight to a file
}

// A bitmap whose MoveFrom fails: the last move of an undo. Image, kind and lists stay as
// they were.
struct TFailingBitmap : TLinearBitmap {
  using TLinearBitmap::TLinearBitmap;
  void MoveFrom(TLinearBitmap&) override { throw ELinearBitmap("Out of memory"); }
};

TEST(UndoList, AFailingUndoLeavesImageKindAndListsAlone) {
  TUndoList list;
  TLinearBitmap before = RandomImage(5, 5, TPixelFormat::Bgr24, 10);
  // Recorded directly on the list, with no document, so the undo works on these bare objects.
  list.Record("Invert", before, kKindColorImage);
  TFailingBitmap current(5, 5, TPixelFormat::Bgr24);
  // Every byte is 7, so any partial change from the failed undo would show.
  current.Fill(7);
  uint8_t kind = kKindColorImage;
  EXPECT_EQ(testing::MessageOf([&] { list.Undo(current, kind); }), "Out of memory");
  EXPECT_EQ(list.UndoCount(), 1);
  EXPECT_EQ(list.RedoCount(), 0);
  ASSERT_TRUE(current.HasImage());
  // Row 4, byte 14 is the last byte of the 5 x 5 image at three bytes per pixel (5 x 3 = 15 bytes
  // a row): the current image kept its content.
  EXPECT_EQ(current.Row(4)[14], 7);
  EXPECT_TRUE(SameImage(list.LastUndo()->Restored(), before));
}

TEST(UndoList, MaskStepsRestoreTheMaskAsTheSelection) {
  TUndoList list;
  TImageDocument document(list, RandomImage(8, 6, TPixelFormat::Bgr24, 11), "a.png");
  document.SetSelection(TSelectionRect{1, 1, 3, 2});
  const TLinearBitmap rectangleMask = document.GetSelectionMask();
  // True records the selection mask instead of the image.
  RecordUndoStep(document, "select", true);
  EXPECT_TRUE(list.LastUndoIsMask());
  document.SelectMask();  // from here on the mask is edited as it is
  document.GetSelectionMask().Fill(0);
  // After the fill, this byte at row 5, index 7 is the only one set, which tells the edited mask
  // from the rectangle one.
  document.GetSelectionMask().Row(5)[7] = 255;
  const int32_t changes = document.ChangeCount();
  UndoCommand(document);
  EXPECT_TRUE(document.HasMaskSelection());
  EXPECT_TRUE(SameImage(document.GetSelectionMask(), rectangleMask));
  EXPECT_TRUE(list.LastRedoIsMask());
  RedoCommand(document);
  EXPECT_EQ(document.GetSelectionMask().Row(5)[7], 255);
  EXPECT_EQ(document.GetSelectionMask().Row(1)[1], 0);
  EXPECT_EQ(document.ChangeCount(), changes);  // selection steps are no image changes
}

TEST(UndoList, CommandStatesFollowTheLists) {
  TUndoList list;
  TImageDocument document(list, RandomImage(4, 3, TPixelFormat::Bgr24, 12), "a.png");
  // Before any step nothing can be undone, and the fade caption carries no step name.
  TUndoCommandsState state = UndoCommandsState(&document);
  EXPECT_FALSE(state.undo.enabled);
  EXPECT_EQ(state.fade.caption, "Fade");
  Operate(document, TCommandId::Invert);
  state = UndoCommandsState(&document);
  const std::string invert = UndoName(CommandRow(TCommandId::Invert).caption);
  EXPECT_EQ(state.undo.caption, "Undo " + invert);
  EXPECT_TRUE(state.fade.enabled);
  EXPECT_EQ(state.fade.caption, "Fade " + invert);
  Operate(document, TCommandId::RotateLeft);  // the size changed: nothing to fade to
  EXPECT_FALSE(UndoCommandsState(&document).fade.enabled);
  UndoCommand(document);  // something to redo: no fade either
  state = UndoCommandsState(&document);
  EXPECT_FALSE(state.fade.enabled);
  EXPECT_EQ(state.redo.caption, "Redo Rotate left");
  RecordUndoStep(document, "select", true);  // the newest step is a mask
  EXPECT_FALSE(UndoCommandsState(&document).fade.enabled);
  EXPECT_FALSE(UndoCommandsState(nullptr).undo.enabled);
}

}  // namespace
}  // namespace pixtrel
