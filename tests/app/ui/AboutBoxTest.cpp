// Pixtrel's about box: its own name and version, the formats of the open filter, and the
// libraries with their licences.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/ui/shell/AboutBox.h"

namespace pixtrel {
namespace {

// The filter alternates descriptions and patterns, each followed by a pipe.
TEST(AboutBox, ShowsNameVersionFormatsAndLibraries) {
  const QString filter =
      "All files (*.*)|*.*|All image formats (*.bmp,*.png)|*.bmp;*.png|Windows Bitmap (*.bmp)|*.bmp|"
      "Portable Network Graphics (*.png)|*.png|Map/matrix (*.map,*.mat,*.txt,*.csv)|*.map;*.mat;*.txt;*.csv|";
  TAboutBox box(filter);
  EXPECT_EQ(box.findChild<QLabel*>("TitleLabel")->text(), "Image Pixtrel");
  EXPECT_EQ(box.findChild<QLabel*>("VersionLabel")->text(), "Version " PIXTREL_VERSION);
  // The expected list leaves out the two catch-all entries and every pattern half. It keeps the
  // per-format descriptions in the order the filter gives them.
  EXPECT_EQ(TAboutBox::FormatNames(filter), (QStringList{"Windows Bitmap (*.bmp)", "Portable Network Graphics (*.png)",
                                                         "Map/matrix (*.map,*.mat,*.txt,*.csv)"}));
  const QString libraries = box.findChild<QLabel*>("LibrariesLabel")->text();
  // The Qt entry is built from the run-time qVersion(), so it matches whichever Qt the test runs
  // against.
  EXPECT_TRUE(libraries.contains(QString("Qt ") + qVersion() + " — GNU LGPL version 3")) << libraries.toStdString();
  EXPECT_TRUE(libraries.contains("libjpeg-turbo")) << libraries.toStdString();
  // Only the leading "0." of the Exiv2 version is fixed here.
  EXPECT_TRUE(libraries.contains("Exiv2 0.")) << libraries.toStdString();
}

}  // namespace
}  // namespace pixtrel
