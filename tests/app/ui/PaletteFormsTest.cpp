// "Edit palette" and "Characterize" as the user drives them.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "UiTestHelpers.h"
#include "app/ui/dialogs/CharacterizeForm.h"
#include "app/ui/dialogs/EditPaletteForm.h"
#include "app/ui/dialogs/PaletteGrid.h"
#include "app/ui/shell/WorkspaceLogo.h"
#include "formats/palette/JascPalette.h"
#include "image/LinearBitmap.h"
#include "processing/logo/BackgroundLogo.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pixtrel {
namespace {

// Palette files come from the test-data folder that the build passes in as PIXTREL_TEST_DATA.
const std::string kPaletteFolder = std::string(PIXTREL_TEST_DATA) + "/palette/";

// An 8×8 indexed image whose 256 palette entries all differ: entry i is {i, i/2, 255-i}, so entry
// 9 is {9, 4, 246}. Pixel (x, y) holds index 8y+x, so the pixels use entries 0 to 63, and pixel
// (1, 1) shows entry 9.
TLinearBitmap PaletteImage() {
  TLinearBitmap image(8, 8, TPixelFormat::Indexed8);
  for (int32_t i = 0; i < 256; ++i) image.Palette()[i] = {uint8_t(i), uint8_t(i / 2), uint8_t(255 - i)};
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) image.Row(y)[x] = uint8_t(8 * y + x);
  return image;
}

// Compares every entry of the given palette with the image's palette, starting at its first entry.
bool HasPalette(const TLinearBitmap& image, const TPalette& palette) {
  return std::equal(palette.begin(), palette.end(), image.Palette());
}

// Copies the image's 256 entries into a value of its own, so a later change to the image cannot
// alter the copy.
TPalette PaletteOf(const TLinearBitmap& image) {
  TPalette palette{};
  std::copy_n(image.Palette(), 256, palette.begin());
  return palette;
}

// The 4 passed to EditPalette is the entry the dialog starts on. Swap followed by a click on entry
// 9 therefore exchanges entries 4 and 9.
TEST(EditPaletteForm, PreviewShowsThePaletteAndCancelGivesTheOriginalBack) {
  TLinearBitmap image = PaletteImage();
  const TPalette original = PaletteOf(image);
  int refreshes = 0;
  // The lambda drives the dialog that EditPalette shows and closes it, so the call below returns.
  testing::WhenModalShown([&](QWidget* modal) {
    auto* form = static_cast<TEditPaletteForm*>(modal);
    form->findChild<QPushButton*>("SwapButton")->click();
    EXPECT_FALSE(form->findChild<QPushButton*>("OKButton")->isEnabled());  // locked until the target
    form->ClickEntry(9, Qt::LeftButton);
    EXPECT_TRUE(form->findChild<QPushButton*>("OKButton")->isEnabled());
    form->findChild<QPushButton*>("PreviewButton")->click();
    EXPECT_EQ(image.Palette()[9], original[4]);  // the image shows the swap
    form->findChild<QPushButton*>("CancelButton")->click();
  });
  TPalette result{};
  // Cancel makes EditPalette return false and leaves the image with its original palette.
  EXPECT_FALSE(EditPalette(
      result, image, [&] { ++refreshes; }, 4, nullptr));
  EXPECT_TRUE(HasPalette(image, original));
  // At least two refreshes are expected, because Preview changed the image's palette and Cancel
  // changed it back.
  EXPECT_GE(refreshes, 2);
}

TEST(EditPaletteForm, OkReturnsTheEditedPaletteOnlyWhenItChanged) {
  TLinearBitmap image = PaletteImage();
  const TPalette original = PaletteOf(image);
  // OK without any edit must still count as no change.
  testing::WhenModalShown([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
  TPalette result{};
  EXPECT_FALSE(EditPalette(result, image, {}, 0, nullptr));

  testing::WhenModalShown([](QWidget* modal) {
    auto* form = static_cast<TEditPaletteForm*>(modal);
    // The entry spin box starts at 7, the entry passed to EditPalette below.
    EXPECT_EQ(form->findChild<QSpinBox*>("Edit4")->value(), 7);
    testing::Type(form->findChild<QLineEdit*>("Edit1"), "12");  // red of entry 7
    form->findChild<QPushButton*>("OKButton")->click();
  });
  // After a real edit, OK returns true and the edited palette comes back in result.
  ASSERT_TRUE(EditPalette(result, image, {}, 7, nullptr));
  TPalette expected = original;
  // Only the red of entry 7 differs from the original; every other entry stays as it was.
  expected[7].Red = 12;
  EXPECT_EQ(result, expected);
  EXPECT_TRUE(HasPalette(image, original));  // the operation applies it, not the dialog
}

TEST(EditPaletteForm, LoadsAndSavesPaletteFiles) {
  testing::TempDir dir;
  TLinearBitmap image = PaletteImage();
  TEditPaletteForm form(image, {}, 0);
  // Loading a palette file replaces the form's model palette with exactly what LoadPalette reads
  // from that file.
  form.LoadFrom(QString::fromStdString(kPaletteFolder + "gimp_16.pal"));
  EXPECT_EQ(form.Model().Palette(), LoadPalette(kPaletteFolder + "gimp_16.pal"));
  const std::string saved = dir.File("saved.pal");
  // Saving and reading back must give the same palette.
  form.SaveTo(QString::fromStdString(saved));
  EXPECT_EQ(LoadPalette(saved), form.Model().Palette());
  // The point (17, 33) falls in column 1 of row 2 of a 16-entry-wide grid, which is entry 33. A
  // point at x = 256 lies outside the grid and gives -1.
  EXPECT_EQ(TPaletteGrid::EntryAt({17, 33}), 2 * 16 + 1);
  EXPECT_EQ(TPaletteGrid::EntryAt({256, 0}), -1);
}

TEST(CharacterizeForm, GoWritesTheImageAsTextAndSaveWritesTheMemo) {
  // The 30 left columns use index 0 and the 30 right columns use index 255. With the gray palette
  // this gives a black half and a white half.
  TLinearBitmap image(60, 60, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 60; ++x) image.Row(y)[x] = uint8_t(x < 30 ? 0 : 255);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), image.Palette());
  TCharacterizeForm form(image);
  EXPECT_FALSE(form.Memo()->toPlainText().isEmpty());  // the welcome picture
  form.Go();
  // SkipEmptyParts drops blank lines, such as the one after a final newline, so only rows that
  // carry text are checked.
  const QStringList rows = form.Memo()->toPlainText().split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(rows.isEmpty());
  for (const QString& row : rows) EXPECT_LT(row.size(), 60) << row.toStdString();  // white half trimmed
  testing::TempDir dir;
  form.SaveText(QString::fromStdString(dir.File("text.txt")));
  // The saved file must hold the memo's text unchanged.
  EXPECT_EQ(QString::fromStdString(testing::ReadFileText(dir.File("text.txt"))), form.Memo()->toPlainText());
}

// The logo is part of the workspace's background: a document window moved away uncovers it as it
// was, and the parts the window never covered stay as they were.
TEST(WorkspaceLogo, MovingADocumentWindowRepaintsTheSameLogo) {
  QMdiArea workspace;
  workspace.resize(500, 400);
  auto* logo = new TWorkspaceLogo(&workspace);
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 40));
  logo->SetBackgroundLogo(picture);
  workspace.show();
  QMdiSubWindow* document = workspace.addSubWindow(new QWidget);
  document->resize(200, 150);
  document->move(10, 10);
  document->show();
  // Events are processed so that the show, resize and move are painted before the viewport is
  // grabbed.
  QCoreApplication::processEvents();

  const QSize viewport = workspace.viewport()->size();
  // The viewport rectangle where the 60×40 logo is drawn. The test samples its centre, (x+30,
  // y+20), and a point 2 pixels left of the logo.
  const TLogoPlace place = LogoPlace(viewport.width(), viewport.height(), 60, 40);
  const QImage before = workspace.viewport()->grab().toImage();
  EXPECT_EQ(before.pixelColor(place.x + 30, place.y + 20), QColor(200, 30, 40));
  EXPECT_NE(before.pixelColor(place.x - 2, place.y + 20), QColor(200, 30, 40));

  // The move makes the window cover part of the logo, which has to be painted again when the
  // window leaves.
  document->move(place.x - 20, place.y - 20);  // over the logo ...
  QCoreApplication::processEvents();
  document->move(10, 10);  // ... and back
  QCoreApplication::processEvents();
  const QImage after = workspace.viewport()->grab().toImage();
  // The whole viewport is compared, both the uncovered logo and the areas the window never
  // touched.
  EXPECT_EQ(after, before);
}

// Each frame moves 1/255 of the way from the workspace colour to the logo; the first frames that
// arrive are all but the workspace colour.
TEST(WorkspaceLogo, TheFadeBeginsInTheWorkspaceColor) {
  QMdiArea workspace;
  workspace.resize(400, 400);
  auto* logo = new TWorkspaceLogo(&workspace);
  workspace.show();
  logo->Start(ProgramLogo());
  // This waits up to 3000 ms for the background brush to become a texture, which is when the first
  // fade frame has been set.
  ASSERT_TRUE(testing::WaitUntil([&] { return workspace.background().style() == Qt::TexturePattern; }, 3000));
  const QImage first = workspace.viewport()->grab().toImage();
  // The workspace colour is the palette's Dark role.
  const QColor fill = workspace.palette().color(QPalette::Dark);
  // A step of 1/255 moves a channel by at most 1. A tolerance of 4 therefore allows for a few
  // frames arriving before the grab.
  const auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
  // Every 7th pixel in each direction is sampled.
  for (int y = 0; y < first.height(); y += 7)
    for (int x = 0; x < first.width(); x += 7) {
      const QColor c = first.pixelColor(x, y);
      ASSERT_TRUE(near(c.red(), fill.red()) && near(c.green(), fill.green()) && near(c.blue(), fill.blue()))
          << x << "," << y;
    }
}

}  // namespace
}  // namespace pixtrel
