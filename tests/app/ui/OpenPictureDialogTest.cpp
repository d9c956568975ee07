// The open dialog's preview panel, offscreen: what it says and shows for one file, for a file
// that cannot be read, for several files, and when it is closed during a load.
#include "app/ui/OpenPictureDialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "UiTestHelpers.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

using testing::WaitUntil;

// Files named in the dialog must exist; their contents matter only to the registry's loaders.
std::string TouchFile(const testing::TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file != nullptr) std::fclose(file);
  return path;
}

// The file's name put into the name box, as a click on it in the list does.
void Choose(TOpenPictureDialogThread& dialog, const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  if (dialog.directory() != file.absoluteDir()) dialog.setDirectory(file.absolutePath());
  dialog.findChild<QLineEdit*>("fileNameEdit")->setText(file.fileName());
}

TEST(OpenPictureDialog, DescribesAPhotoAtItsFullSizeAndShowsItReduced) {
  testing::TempDir dir;
  const std::string photo = dir.File("photo.jpg");
  ASSERT_EQ(testing::RunToolWithStatus({"convert", "-size", "3000x2000", "gradient:red-blue", photo}).exitCode, 0);
  TOpenPictureDialogThread dialog;
  dialog.resize(900, 500);
  dialog.show();
  Choose(dialog, photo);
  ASSERT_TRUE(WaitUntil([&] { return dialog.InfoText() == "3000 x 2000  (6.0 Mp)"; }))
      << dialog.InfoText().toStdString();
  // Decoded at a reduced scale, then fitted into the box; the decoded image stays for the large view.
  EXPECT_FALSE(dialog.Picture().isNull());
  const QWidget* box = dialog.findChild<QWidget*>("PreviewBox");
  EXPECT_LE(dialog.Picture().width(), box->width());
  EXPECT_LE(dialog.Picture().height(), box->height());
  EXPECT_GT(dialog.FullImage().Width(), dialog.Picture().width());
  EXPECT_LT(dialog.FullImage().Width(), 3000);
  EXPECT_EQ(dialog.LoadedFileName(), QString::fromStdString(photo));
  testing::SaveDialogShot(dialog, "OpenPictureDialog");
}

TEST(OpenPictureDialog, AThrowingLoaderShowsPreviewNotAvailableAndSeveralFilesNoPreview) {
  testing::TempDir dir;
  const std::string good = TouchFile(dir, "good.x");
  const std::string bad = TouchFile(dir, "bad.x");
  TouchFile(dir, "third.x");
  auto load = [](const std::string& fileName) {
    if (fileName.ends_with("bad.x")) throw std::runtime_error("broken");
    TPreviewImage image;
    image.Bitmap.Allocate(40, 30, TPixelFormat::Bgr24);
    image.Bitmap.Fill(0x80);
    image.FullWidth = 40;
    image.FullHeight = 30;
    return image;
  };
  TOpenPictureDialogThread dialog(nullptr, load);
  dialog.show();
  Choose(dialog, good);
  ASSERT_TRUE(WaitUntil([&] { return dialog.InfoText() == "40 x 30  (0.0 Mp)"; })) << dialog.InfoText().toStdString();
  EXPECT_EQ(dialog.Picture().size(), QSize(40, 30));
  EXPECT_FALSE(dialog.FullImage().HasImage());  // fits the box: no reduction

  Choose(dialog, bad);
  ASSERT_TRUE(WaitUntil([&] { return dialog.InfoText() == "Preview not available"; }))
      << dialog.InfoText().toStdString();
  EXPECT_TRUE(dialog.Picture().isNull());

  dialog.findChild<QLineEdit*>("fileNameEdit")->setText(R"("good.x" "bad.x" "third.x")");
  EXPECT_EQ(dialog.InfoText(), "3 files selected");
  EXPECT_TRUE(dialog.Picture().isNull());
}

// Closing while a slow load runs waits for it; its result, queued or not, shows nowhere.
TEST(OpenPictureDialog, ClosingDuringALoadWaitsAndDropsTheResult) {
  testing::TempDir dir;
  const std::string file = TouchFile(dir, "slow.x");
  std::atomic<bool> loading{false};
  auto load = [&](const std::string&) {
    loading = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TPreviewImage image;
    image.Bitmap.Allocate(8, 8, TPixelFormat::Bgr24);
    return image;
  };
  for (int run = 0; run < 5; ++run) {
    loading = false;
    auto dialog = std::make_unique<TOpenPictureDialogThread>(nullptr, load);
    dialog->show();
    Choose(*dialog, file);
    ASSERT_TRUE(WaitUntil([&] { return loading.load(); }));
    dialog->reject();
    EXPECT_TRUE(dialog->Picture().isNull());
    if (run % 2 == 0) QCoreApplication::processEvents();  // a queued result, if any, arrives after the close
    EXPECT_TRUE(dialog->Picture().isNull());
    dialog.reset();
    QCoreApplication::processEvents();
  }
}

}  // namespace
}  // namespace pixtrel
