// Map windows in the workspace, offscreen: a PNG Fourier-transformed into a map window, its
// representation switched to the phase and back through the dialog, transformed back and
// converted into an image equal to the original; the map saved and reopened through File ›
// Open's path; map files and 16-bit grey images opening as map windows; the menus enabled by
// the map window's kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <numbers>
#include <random>

#include "UiTestHelpers.h"
#include "app/ui/dialogs/CombineImagesForm.h"
#include "app/ui/dialogs/RepresentationSetupForm.h"
#include "app/ui/document/MapWindow.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/QtText.h"
#include "base/Exceptions.h"
#include "image/LoaderRegistry.h"
#include "support/Files.h"

namespace pixtrel {
namespace {

using testing::WaitUntil;
using testing::WhenModalShown;

class MapWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    BitmapLoaders();
    form_ = std::make_unique<TMainForm>(MakeRegistryImageOpener(), ParseCommandLine({}), dir_.path() + "/");
    form_->resize(1000, 800);
    form_->show();
    ASSERT_TRUE(WaitUntil([&] { return form_->StartupDone(); }));
  }

  TMapWindow* ActiveMap() const { return ActiveMapWindow(*form_->Workspace()); }
  TPlainImageWindow* ActiveImage() const { return ActiveDocumentWindow(*form_->Workspace()); }
  QAction* Command(const char* name) const { return form_->findChild<QAction*>(name); }

  // Chooses the plane in the representation dialog and presses OK.
  void ChoosePlane(int part) {
    WhenModalShown([part](QWidget* modal) {
      modal->findChild<QRadioButton*>("Part" + QString::number(part))->click();
      testing::OkButton(modal)->click();
    });
    Command("ComplexRepresentationItem")->trigger();
  }

  QString Path(const char* name) const { return dir_.path() + "/" + name; }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(MapWindowTest, FourierThereAndBackThroughTheWindowsGivesTheImageBack) {
  TLinearBitmap original(64, 32, TPixelFormat::Indexed8);
  std::mt19937 random(4);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 64; ++x) original.Row(y)[x] = static_cast<uint8_t>(random());
  original.SaveToFile(FromQt(Path("noise.png")));

  form_->OpenFile(Path("noise.png"));
  ASSERT_TRUE(ActiveImage());
  EXPECT_TRUE(Command("Command_fourier-transform")->isEnabled());
  EXPECT_FALSE(Command("Command_inverse-fourier-transform")->isEnabled());
  Command("Command_fourier-transform")->trigger();
  TMapWindow* spectrum = ActiveMap();
  ASSERT_TRUE(spectrum);
  EXPECT_EQ(spectrum->Document().FileName(), "noise");
  EXPECT_TRUE(spectrum->windowTitle().endsWith("Fourier transform. Amplitude, linear representation"));
  EXPECT_TRUE(Command("Command_inverse-fourier-transform")->isEnabled());
  EXPECT_FALSE(Command("Command_fourier-transform")->isEnabled());
  EXPECT_FALSE(Command("Command_invert")->isEnabled());
  EXPECT_TRUE(Command("Command_update-with-expression")->isEnabled());

  ChoosePlane(kPartPhase);
  EXPECT_EQ(spectrum->Document().Representation().part, kPartPhase);
  EXPECT_TRUE(spectrum->windowTitle().endsWith("Phase, linear representation"));
  ChoosePlane(kPartAmplitude);
  EXPECT_EQ(spectrum->Document().Representation().part, kPartAmplitude);

  // Saved and opened again through File › Open's path: a second map window.
  spectrum->Document().SaveAs(FromQt(Path("spectrum.map")));
  form_->OpenFile(Path("spectrum.map"));
  TMapWindow* reopened = ActiveMap();
  ASSERT_TRUE(reopened);
  ASSERT_NE(reopened, spectrum);
  ASSERT_EQ(reopened->Document().Map().Count(), spectrum->Document().Map().Count());
  for (int32_t i = 0; i < spectrum->Document().Map().Count(); ++i) {
    EXPECT_EQ(reopened->Document().Map().Elements()[i].re, spectrum->Document().Map().Elements()[i].re);
    EXPECT_EQ(reopened->Document().Map().Elements()[i].im, spectrum->Document().Map().Elements()[i].im);
  }
  // A file does not say it holds a spectrum: only the window that made it offers the inverse.
  EXPECT_FALSE(Command("Command_inverse-fourier-transform")->isEnabled());

  form_->Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(spectrum->parentWidget()));
  ASSERT_EQ(ActiveMap(), spectrum);
  ASSERT_TRUE(Command("Command_inverse-fourier-transform")->isEnabled());
  Command("Command_inverse-fourier-transform")->trigger();
  EXPECT_TRUE(spectrum->windowTitle().endsWith("Amplitude, linear representation"));
  EXPECT_TRUE(Command("Command_convert-to-grayscale")->isEnabled());
  Command("Command_convert-to-grayscale")->trigger();
  TPlainImageWindow* back = ActiveImage();
  ASSERT_TRUE(back);
  const TLinearBitmap& image = back->Document().Image();
  ASSERT_EQ(image.Width(), 64);
  ASSERT_EQ(image.Height(), 32);
  int worst = 0;
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 64; ++x) worst = std::max(worst, std::abs(image.Row(y)[x] - original.Row(y)[x]));
  EXPECT_LE(worst, 1);
}

TEST_F(MapWindowTest, MapFilesAndSixteenBitGreyImagesOpenAsMapWindows) {
  testing::WriteFileText(FromQt(Path("matrix.csv")), "1,2,3\n4,5,6\n");
  form_->OpenFile(Path("matrix.csv"));
  TMapWindow* matrix = ActiveMap();
  ASSERT_TRUE(matrix);
  EXPECT_EQ(matrix->Document().Map().Width(), 3);
  EXPECT_EQ(form_->RecentFiles().Paths().front(), FromQt(Path("matrix.csv")));

  TLinearBitmap sixteen(5, 4, TPixelFormat::Gray16);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) reinterpret_cast<uint16_t*>(sixteen.Row(y))[x] = uint16_t(1000 * (x + y));
  sixteen.SaveToFile(FromQt(Path("depth.png")));
  form_->OpenFile(Path("depth.png"));
  TMapWindow* depth = ActiveMap();
  ASSERT_TRUE(depth);
  ASSERT_NE(depth, matrix);
  EXPECT_EQ(depth->Document().Map().ElementAt(4, 3).re, 7000);
  EXPECT_EQ(form_->Workspace()->subWindowList().size(), 2);

  // A broken map file opens nothing and says why.
  testing::WriteFileText(FromQt(Path("broken.txt")), "1 2\n3\n");
  EXPECT_THROW(form_->OpenFile(Path("broken.txt")), Exception);
  EXPECT_EQ(form_->Workspace()->subWindowList().size(), 2);
}

TEST_F(MapWindowTest, CombineImagesMakeMapOpensAMapWindow) {
  TLinearBitmap real(5, 4, TPixelFormat::Indexed8);
  TLinearBitmap imaginary(5, 4, TPixelFormat::Indexed8);
  real.Fill(200);
  imaginary.Fill(27);
  real.SaveToFile(FromQt(Path("real.png")));
  imaginary.SaveToFile(FromQt(Path("imaginary.png")));
  form_->OpenFile(Path("real.png"));
  form_->OpenFile(Path("imaginary.png"));
  WhenModalShown([](QWidget* modal) {
    auto* form = qobject_cast<TCombineImagesForm*>(modal);
    ASSERT_TRUE(form);
    form->ModeBox()->setCurrentIndex(static_cast<int>(TCombineMode::MakeMap));
    form->ImageBox(0)->setCurrentText("real.png");
    form->ImageBox(1)->setCurrentText("imaginary.png");
    form->OkButton()->click();
  });
  Command("Command_combine-images")->trigger();
  TMapWindow* made = ActiveMap();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Document().FileName(), "Combined New0001");
  // Each part is the sample plus the preset offset of -127; shown as the amplitude.
  const TComplex element = made->Document().Map().Elements()[0];
  EXPECT_EQ(element.re, 200 - 127);
  EXPECT_EQ(element.im, 27 - 127);
  EXPECT_EQ(made->Document().Representation().part, kPartAmplitude);
  EXPECT_TRUE(made->Document().Representation().AutomaticRange());
}

TEST(RepresentationSetupForm, DefaultAutoScaleAndCancelAsTheUserSeesThem) {
  TComplexMap map(2, 1);
  map.Elements()[0] = {-1, 0};
  map.Elements()[1] = {3, 0};
  TMapRepresentation fourier;  // amplitude, 0 ... 0.4
  fourier.content = TMapContent::FourierSpectrum;
  TMapDocument document(std::move(map), fourier, "m");
  int refreshes = 0;
  {
    TRepresentationSetupForm form(document, [&] { ++refreshes; });
    auto* minimum = form.findChild<QLineEdit*>("MinimumEdit");
    auto* maximum = form.findChild<QLineEdit*>("MaximumEdit");
    auto* ok = form.findChild<QPushButton*>("OKButton");
    EXPECT_EQ(minimum->text(), "0");
    EXPECT_EQ(maximum->text(), "0.4");
    // A phase view's default is -pi ... pi, kept exactly behind the rounded texts.
    form.findChild<QRadioButton*>("Part3")->click();
    form.findChild<QPushButton*>("DefaultButton")->click();
    EXPECT_EQ(minimum->text(), "-3.14");
    EXPECT_EQ(form.Chosen().rangeMax, std::numbers::pi);
    // OK needs two numbers, the minimum below the maximum.
    testing::Type(maximum, "-5");
    EXPECT_FALSE(ok->isEnabled());
    testing::Type(maximum, "abc");
    EXPECT_FALSE(ok->isEnabled());
    form.findChild<QCheckBox*>("AutoScaleCheck")->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(maximum->isEnabled());
    form.Preview();
    EXPECT_TRUE(document.Representation().AutomaticRange());
    // The phases, pi and 0, span the palette over their own range.
    EXPECT_EQ(document.View().Row(0)[0], 255);
    EXPECT_EQ(document.View().Row(0)[1], 0);
    form.reject();
  }
  EXPECT_EQ(document.Representation(), fourier);  // Cancel went back to what was shown
  EXPECT_EQ(refreshes, 2);

  TRepresentationSetupForm again(document, {});
  again.findChild<QCheckBox*>("AutoScaleCheck")->setChecked(true);
  again.accept();
  TRepresentationSetupForm reopened(document, {});
  EXPECT_TRUE(reopened.findChild<QCheckBox*>("AutoScaleCheck")->isChecked());
}

}  // namespace
}  // namespace pixtrel
