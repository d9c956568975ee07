// "Show image information" on a JPEG that exiftool gave a camera model and a GPS position: the
// box shows size, file facts and the EXIF summary, "Show on map" hands the position to the
// desktop's URL handler (a recording fake here), and "Clear EXIF" rewrites the file.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "ScriptedAnswers.h"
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

// What exiftool reports of a file's EXIF group (empty without EXIF data).
QString ExifToolEXIF(const QString& path) {
  QProcess exiftool;
  exiftool.start("exiftool", {"-a", "-EXIF:all", path});
  if (!exiftool.waitForFinished(10000)) return "exiftool did not run";
  return QString::fromUtf8(exiftool.readAllStandardOutput());
}

// "Clear EXIF" rewrites the file: exiftool finds no EXIF afterwards and the decoded pixels are
// those of the original. A file changed on disk since it was opened is only written after Yes.
TEST(ImageInformationFormTest, ClearExifRewritesTheFileWithTheSamePixels) {
  if (QStandardPaths::findExecutable("exiftool").isEmpty()) GTEST_SKIP() << "exiftool is not installed";
  QTemporaryDir dir;
  const QString copy = dir.path() + "/photo.jpg";
  ASSERT_TRUE(QFile::copy(TestData("exif.jpg"), copy));
  ASSERT_TRUE(ExifToolEXIF(copy).contains("Test Camera 9"));
  const QImage before(copy);
  {
    TMainForm form(MakeRegistryImageOpener(), ParseCommandLine({}), dir.path() + "/");
    form.show();
    ASSERT_TRUE(WaitUntil([&] { return form.OpenFilter().size() > 0; }));
    form.OpenFile(copy);
    auto* window = qobject_cast<TPlainImageWindow*>(form.Workspace()->subWindowList()[0]->widget());
    {
      // Touched on disk after opening: "No" leaves the file alone.
      QFile file(copy);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    TImageInformationForm box(window->Document());
    ASSERT_NE(box.ClearExifButton(), nullptr);
    {
      const testing::TScriptedAnswers answers("&No");
      box.ClearExifButton()->click();
      EXPECT_EQ(answers.Count(), 1);
    }
    EXPECT_TRUE(ExifToolEXIF(copy).contains("Test Camera 9"));
    {
      const testing::TScriptedAnswers answers("&Yes");
      box.ClearExifButton()->click();
      EXPECT_EQ(answers.Count(), 1);
    }
    EXPECT_EQ(ExifToolEXIF(copy), "");
    EXPECT_FALSE(box.TextView()->toPlainText().contains("-- EXIF --"));
    EXPECT_FALSE(box.ClearExifButton()->isVisible());
    EXPECT_EQ(window->Document().LoadFacts().metadata, nullptr);
    window->Document().MarkLoaded();
  }
  const QImage after(copy);
  ASSERT_FALSE(after.isNull());
  EXPECT_EQ(after, before);
  SetProgramSetup(nullptr);
}

}  // namespace
}  // namespace pixtrel
