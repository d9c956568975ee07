// "Show image information" on a JPEG that exiftool gave a camera model and a GPS position: the
// box shows size, file facts and the EXIF summary, and "Show on map" hands the position to the
// desktop's URL handler (a recording fake here).
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "UiTestHelpers.h"
#include "app/settings/ProgramSetup.h"
#include "app/ui/document/ImageInformationForm.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/ShellServices.h"
#include "app/ui/shell/Startup.h"

namespace pixtrel {
namespace {

using testing::TestData;
using testing::WaitUntil;
using testing::WhenModalShown;

class RecordingServices : public TShellServices {
public:
  bool OpenUrl(const QUrl& url) override {
    urls << url;
    return true;
  }
  void TerminateApplication() override {}
  QList<QUrl> urls;
};

TEST(ImageInformationFormTest, ShowsTheExifCameraModelAndOpensThePositionOnAMap) {
  RecordingServices services;
  TShellServices* previous = SetShellServices(&services);
  QTemporaryDir dir;
  {
    TMainForm form(MakeRegistryImageOpener(), ParseCommandLine({}), dir.path() + "/");
    form.show();
    ASSERT_TRUE(WaitUntil([&] { return form.OpenFilter().size() > 0; }));
    QAction* item = form.findChild<QAction*>("ViewImageInformationItem");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    form.OpenFile(TestData("exif.jpg"));
    ASSERT_TRUE(item->isEnabled());
    QString text;
    bool hasMapButton = false;
    WhenModalShown([&](QWidget* modal) {
      auto* box = qobject_cast<TImageInformationForm*>(modal);
      ASSERT_NE(box, nullptr);
      text = box->TextView()->toPlainText();
      hasMapButton = box->ShowOnMapButton() != nullptr;
      if (hasMapButton) box->ShowOnMapButton()->click();
      box->accept();
    });
    item->trigger();
    EXPECT_TRUE(text.contains("Dimensions: 16 x 12")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kind: 24 bit")) << text.toStdString();
    EXPECT_TRUE(text.contains("File: " + TestData("exif.jpg"))) << text.toStdString();
    EXPECT_TRUE(text.contains("File size: 579 bytes")) << text.toStdString();
    EXPECT_TRUE(text.contains("-- EXIF --")) << text.toStdString();
    EXPECT_TRUE(text.contains("Test Camera 9")) << text.toStdString();
    ASSERT_TRUE(hasMapButton);
    ASSERT_EQ(services.urls.size(), 1);
    EXPECT_EQ(QUrlQuery(services.urls[0]).queryItemValue("q", QUrl::FullyDecoded), "48.500000,11.250000");
    form.Workspace()->closeAllSubWindows();
  }
  SetShellServices(previous);
  SetProgramSetup(nullptr);
}

}  // namespace
}  // namespace pixtrel
