// Copy and Paste of images through the clipboard, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <cstring>

#include "UiTestHelpers.h"
#include "app/document/MaskClipboard.h"
#include "app/ui/document/ClipboardCommands.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/Startup.h"
#include "image/LoaderRegistry.h"
#include "support/ErrorMessage.h"
#include "support/FixtureImages.h"

namespace pixtrel {
namespace {

using testing::MessageOf;
using testing::SamePixels;
using testing::TestData;
using testing::WaitUntil;

TEST(Clipboard, CopyTheSelectionAndPasteItAsANewUnsavedImage) {
  QTemporaryDir dir;
  // The form uses the registry opener, no command-line arguments and the temporary folder. Startup
  // has to finish before a file is opened.
  TMainForm form(MakeRegistryImageOpener(), ParseCommandLine({}), dir.path() + "/");
  form.show();
  ASSERT_TRUE(WaitUntil([&] { return form.StartupDone(); }));
  form.OpenFile(TestData("colour.bmp"));
  auto* source = qobject_cast<TPlainImageWindow*>(form.Workspace()->subWindowList()[0]->widget());
  // The pasted width of 4 from {2,1,5,3} means columns 2 through 5 are both included.
  source->Document().SetSelection(TSelectionRect{2, 1, 5, 3});

  form.findChild<QAction*>("EditCopyItem")->trigger();
  const QMimeData* offered = QApplication::clipboard()->mimeData();
  ASSERT_NE(offered, nullptr);
  EXPECT_TRUE(offered->hasFormat("image/png"));
  EXPECT_TRUE(offered->hasFormat("image/bmp"));
  // A rectangle selection has no mask, so no mask format is offered.
  EXPECT_FALSE(offered->hasFormat(kMaskMimeType));

  form.findChild<QAction*>("EditPasteItem")->trigger();
  ASSERT_EQ(form.Workspace()->subWindowList().size(), 2);
  auto* pasted = qobject_cast<TPlainImageWindow*>(form.Workspace()->subWindowList()[1]->widget());
  // The paste becomes a generated New document with one change that was never loaded from a file.
  EXPECT_TRUE(pasted->windowTitle().startsWith("New0001"));
  EXPECT_TRUE(SamePixels(pasted->Document().Image(), CropBitmap(source->Document().Image(), {2, 1, 5, 3})));
  EXPECT_EQ(pasted->Document().Image().Width(), 4);
  EXPECT_EQ(pasted->Document().ChangeCount(), 1);
  EXPECT_FALSE(pasted->Document().LoadedFromFile());                                   // Save goes through Save as
  for (TPlainImageWindow* window : {source, pasted}) window->Document().MarkLoaded();  // no close query
}

TEST(Clipboard, AMaskSelectionTravelsWithItsBoundingBox) {
  BitmapLoaders();
  TUndoList list;
  TLinearBitmap image(6, 5, TPixelFormat::Bgr24);
  image.FillColor(MakeColor(1, 2, 3));
  TImageDocument document(list, image, "masked");
  document.SelectMask();
  TLinearBitmap& mask = document.GetSelectionMask();
  // Only (2,1) = 200 and (4,3) = 90 are set. Their bounding box is 3×3, so they land at (0,0) and
  // (2,2), and the centre stays 0.
  mask.Fill(0);
  mask.Row(1)[2] = 200;
  mask.Row(3)[4] = 90;
  CopyToClipboard(document, *QApplication::clipboard());

  const TClipboardCopy back = ReadClipboardImage(QApplication::clipboard()->mimeData());
  EXPECT_EQ(back.image.Width(), 3);  // columns 2..4, rows 1..3
  EXPECT_EQ(back.image.Height(), 3);
  ASSERT_TRUE(back.mask.HasImage());
  EXPECT_EQ(back.mask.Row(0)[0], 200);
  EXPECT_EQ(back.mask.Row(2)[2], 90);
  EXPECT_EQ(back.mask.Row(1)[1], 0);

  // An empty mask copies nothing and drops the selection.
  mask.Fill(0);
  // Clearing first means any image format found below would have come from this copy.
  QApplication::clipboard()->clear();
  CopyToClipboard(document, *QApplication::clipboard());
  EXPECT_FALSE(document.HasSelection());
  const QMimeData* after = QApplication::clipboard()->mimeData();
  EXPECT_TRUE(after == nullptr || !after->hasFormat("image/png"));
}

TEST(Clipboard, PastingSomethingElseIsRefused) {
  BitmapLoaders();
  QMimeData empty;
  // An empty clipboard and text-only data give fixed messages.
  EXPECT_EQ(MessageOf([&] { ReadClipboardImage(&empty); }), "The clipboard is empty");
  QMimeData text;
  text.setText("not a picture");
  EXPECT_EQ(MessageOf([&] { ReadClipboardImage(&text); }), "Unsupported clipboard format");
  QMimeData broken;
  // Only the PNG signature, with no image after it. Its error text is not fixed, so the test
  // checks only that it is non-empty.
  broken.setData("image/png", QByteArray("\x89PNG\r\n\x1a\n", 8));
  EXPECT_NE(MessageOf([&] { ReadClipboardImage(&broken); }), "");
}

}  // namespace
}  // namespace pixtrel
