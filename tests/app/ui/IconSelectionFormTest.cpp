// The icon choice form and the colour helpers beside it: colour values against Qt's QRgb, the
// colour panel's text, and choosing an image and a transparent colour.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "UiTestHelpers.h"
#include "formats/ico/ICOLoader.h"
#include "formats/ico/IconList.h"
#include "formats/ui/ColorChoice.h"
#include "formats/ui/IconSelectionForm.h"
#include "image/LinearBitmap.h"
#include "streams/FileStream.h"

namespace pixtrel {
namespace {

TEST(ColorChoice, ColorValuesCrossToQRgbChannelByChannel) {
  // Each case has one channel at full strength or a mixed value, so a swapped channel in either
  // direction fails.
  for (const auto& [r, g, b] : {std::tuple{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {18, 52, 86}}) {
    const TColor color = MakeColor(uint8_t(r), uint8_t(g), uint8_t(b));
    EXPECT_EQ(ColorToQRgb(color), qRgb(r, g, b));
    // The alpha of 7 is dropped on the way back: the result equals the colour built without it.
    EXPECT_EQ(QRgbToColor(qRgba(r, g, b, 7)), color);
  }
  EXPECT_EQ(ColorHexText(MakeColor(0xFF, 0x80, 0x01)), "FF8001");
  // 2 R + 3 G + B: 600 wants black text, 599 white.
  EXPECT_TRUE(ColorWantsBlackText(MakeColor(0, 200, 0)));
  EXPECT_FALSE(ColorWantsBlackText(MakeColor(0, 199, 2)));
}

TEST(ColorChoice, PanelShowsTheColorOrNone) {
  QLabel panel;
  ShowColorOnPanel(panel, MakeColor(255, 255, 0));
  EXPECT_EQ(panel.text(), "FFFF00");
  EXPECT_EQ(panel.palette().color(QPalette::Window).rgb(), qRgb(255, 255, 0));
  // Yellow scores 2 x 255 + 3 x 255 = 1275, well over 600, so its text is black.
  EXPECT_EQ(panel.palette().color(QPalette::WindowText), QColor(Qt::black));
  ShowColorOnPanel(panel, kColorNone);
  // kColorNone shows as the word None instead of a hex value.
  EXPECT_EQ(panel.text(), "None");
}

TEST(IconSelectionForm, ListsEveryImageAndPreviewsTheChosenOneOverTheColor) {
  TIconList icons;
  icons.Kind = TIconKind::Cursor;
  icons.Add(16, 16, 4);
  icons.Add(250, 100, 32);  // opaque black with alpha 255 everywhere
  // Every fourth byte from index 3 is the alpha of one 32-bit pixel; the colour bytes are left as
  // they are.
  for (size_t i = 3; i < icons.Item(1).XorBits().size(); i += 4) icons.Item(1).XorBits()[i] = 255;
  TIconSelectionForm form(icons, MakeColor(1, 2, 3));
  auto* box = form.findChild<QComboBox*>("SelectBox");
  auto* preview = form.findChild<QLabel*>("PanelFrame");
  ASSERT_TRUE(box && preview);
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(0), "Cursor 16 x 16 4 bit");
  // The 16 x 16 image is previewed with a margin around it, making the label 18 x 18.
  EXPECT_EQ(preview->size(), QSize(18, 18));
  // The margin right of the image shows the transparent colour.
  EXPECT_EQ(preview->pixmap().toImage().pixel(17, 5), qRgb(1, 2, 3));

  box->setCurrentIndex(1);
  // Selecting the second image resizes the preview at once; its top-left pixel is the image's
  // black.
  EXPECT_EQ(preview->size(), QSize(193, 73));
  EXPECT_EQ(preview->pixmap().toImage().pixel(0, 0), qRgb(0, 0, 0));
  form.SetTransparentColor(MakeColor(9, 9, 9));
  EXPECT_EQ(form.SelectedIndex(), 1);
  // Changing the colour keeps the selection and refreshes the colour panel's hex text.
  EXPECT_EQ(form.TransparentColor(), MakeColor(9, 9, 9));
  EXPECT_EQ(form.findChild<QLabel*>("ColorPanel")->text(), "090909");
}

TEST(IconSelectionForm, TheChoiceReturnsTheImageAndColorOrNothingOnCancel) {
  TIconList icons;
  icons.Kind = TIconKind::Icon;
  icons.Add(8, 8, 24);
  icons.Add(4, 4, 24);
  TQtIconChoice choice;
  TColor color = MakeColor(5, 6, 7);
  testing::WhenModalShown([](QWidget* modal) {
    modal->findChild<QComboBox*>("SelectBox")->setCurrentIndex(1);
    static_cast<TIconSelectionForm*>(modal)->SetTransparentColor(MakeColor(0, 128, 0));
    static_cast<QDialog*>(modal)->accept();
  });
  // ChooseIcon returns the selected index and writes the form's transparent colour back through
  // the reference.
  EXPECT_EQ(choice.ChooseIcon(icons, color), std::optional<int32_t>(1));
  EXPECT_EQ(color, MakeColor(0, 128, 0));

  testing::WhenModalShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  // On cancel it returns nothing and leaves the colour as the accepted choice before set it.
  EXPECT_EQ(choice.ChooseIcon(icons, color), std::nullopt);
  EXPECT_EQ(color, MakeColor(0, 128, 0));
}

// Qt's own icon reader shows the files we write with the same colours, and the transparent
// pixels of palette icons as transparent.
TEST(ICOFilesInQt, QtDecodesWrittenIconsAlike) {
  TLinearBitmap color(6, 3, TPixelFormat::Bgr24);
  TLinearBitmap palette(5, 4, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 6; ++x)
      color.SetPixelColor(x, y, x == y ? 0xFF00FF : MakeColor(uint8_t(40 * x), 7, uint8_t(90 * y)));
  // The 5 x 4 image has 20 pixels, so each index 0 to 19 occurs once and only the pixel at (4, 0),
  // index 4, is magenta.
  for (int32_t i = 0; i < palette.Size(); ++i) palette.Pixels()[i] = static_cast<uint8_t>(i % 20);
  palette.Palette()[4] = {255, 0, 255};
  QTemporaryDir dir;
  for (const TLinearBitmap* picture : {&color, &palette}) {
    const std::string file = dir.filePath("ours.ico").toStdString();
    {
      TFileStream stream(file, OpenRead | OpenWrite | OpenCreate);
      ICOLoader().SaveToStream(stream, "ICO", *picture, {});
    }
    const QImage image(QString::fromStdString(file));
    ASSERT_EQ(image.size(), QSize(picture->Width(), picture->Height()));
    for (int32_t y = 0; y < picture->Height(); ++y)
      for (int32_t x = 0; x < picture->Width(); ++x) {
        const TColor c = picture->GetPixelColor(x, y);
        const QRgb q = image.pixel(x, y);
        if (c == 0xFF00FF && picture == &palette) {
          EXPECT_EQ(qAlpha(q), 0) << x << "," << y;
        } else if (c == 0xFF00FF) {
          // Qt ignores the mask of 24-bit images (icotool's files alike): it shows the stored black.
          EXPECT_EQ(q, qRgb(0, 0, 0)) << x << "," << y;
        } else {
          EXPECT_EQ(q, ColorToQRgb(c) | 0xFF000000u) << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace pixtrel
