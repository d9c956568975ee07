// The raw-data setup dialog over its model, and the raw loader asking through it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "UiTestHelpers.h"
#include "base/Exceptions.h"
#include "expr/SymbolTable.h"
#include "formats/raw/RAWLoader.h"
#include "formats/ui/RawLoaderSetupForm.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

TEST(RawLoaderSetup, ShowsTheProposalAndFollowsTheEdits) {
  TRawSetupModel model(786432, ProposeRawSetup(786432, true), GlobalSymbolTable());
  TRawLoaderSetup form(model);
  form.show();
  auto* width = form.findChild<QLineEdit*>("WidthEdit");
  auto* height = form.findChild<QLineEdit*>("HeightEdit");
  auto* header = form.findChild<QLineEdit*>("HeaderSizeEdit");
  auto* format = form.findChild<QComboBox*>("PixelFormatBox");
  auto* interleaved = form.findChild<QCheckBox*>("InterleavedBox");
  auto* swap = form.findChild<QPushButton*>("SwapButton");
  QPushButton* ok = testing::OkButton(&form);
  ASSERT_TRUE(width && height && header && format && interleaved && swap && ok);
  EXPECT_EQ(form.windowTitle(), "Load raw uncompressed bitmap");
  EXPECT_EQ(form.findChild<QLabel*>("FileSizeLabel")->text(), "File size: s=786432 bytes (768 kb)");
  EXPECT_EQ(width->text(), "512");
  EXPECT_EQ(height->text(), "512");
  EXPECT_EQ(header->text(), "0");
  EXPECT_EQ(format->currentText(), "24 bit");
  EXPECT_TRUE(interleaved->isEnabled());
  EXPECT_TRUE(interleaved->isChecked());
  EXPECT_EQ(swap->toolTip(), "Swap");

  // One side typed as an expression of the other and of the file size.
  testing::Type(width, "1024");
  testing::Type(height, "s/3/w");
  EXPECT_EQ(model.Setup().Height, 256);
  EXPECT_TRUE(ok->isEnabled());
  testing::SaveDialogShot(form, "raw-loader-setup");
  testing::Type(width, "40000");
  EXPECT_FALSE(ok->isEnabled());
  testing::Type(width, "1024");
  swap->click();
  EXPECT_EQ(width->text(), "256");
  EXPECT_EQ(height->text(), "1024");
  format->setCurrentIndex(0);
  EXPECT_FALSE(interleaved->isEnabled());
  interleaved->setChecked(false);
  EXPECT_EQ(model.Setup(), (TRawSetup{256, 1024, 0, TPixelFormat::Indexed8, false}));
}

// Opening a file no format claims goes through the dialog; s, w and h are gone afterwards,
// also when the dialog is cancelled.
TEST(RawLoaderSetup, TheRawLoaderAsksThroughTheDialog) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("pixels.xyz").toStdString();
  testing::WriteFileText(file, std::string{10, 11, 20, 21, 30, 31});
  // The dialog answers the loads that pass it along; a load without it claims no such file.
  TQtRawSetup dialog;
  TLoadOptions options;
  options.Questions = &dialog;
  testing::WhenModalShown([](QWidget* modal) {
    testing::Type(modal->findChild<QLineEdit*>("WidthEdit"), "2");
    testing::Type(modal->findChild<QLineEdit*>("HeightEdit"), "s/3/w");
    modal->findChild<QCheckBox*>("InterleavedBox")->setChecked(false);
    testing::OkButton(modal)->click();
  });
  TLinearBitmap bitmap;
  LoadBitmapFile(bitmap, file, options);
  ASSERT_EQ(bitmap.Width(), 2);
  ASSERT_EQ(bitmap.Height(), 1);
  EXPECT_EQ(bitmap.GetPixelColor(0, 0), MakeColor(30, 20, 10));
  EXPECT_EQ(bitmap.GetPixelColor(1, 0), MakeColor(31, 21, 11));

  testing::WhenModalShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_THROW(LoadBitmapFile(bitmap, file, options), EAbort);
  for (const char* name : {"s", "w", "h"}) EXPECT_EQ(GlobalSymbolTable().FindSymbol(name), nullptr) << name;
  EXPECT_THROW(bitmap.LoadFromFile(file), EUnsupportedFileFormat);
}

}  // namespace
}  // namespace pixtrel
