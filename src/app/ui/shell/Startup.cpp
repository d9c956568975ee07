#include "app/ui/shell/Startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <cstdio>

#include "app/settings/ProgramSetupIni.h"
#include "app/settings/ProgramSetupRegistry.h"
#include "app/shell/CommandLine.h"
#include "app/translation/LanguageNames.h"
#include "app/translation/TranslationTools.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/MainForm.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/QuitOnTerminate.h"
#include "app/ui/shell/SingleInstance.h"
#include "app/ui/shell/SplashForm.h"

namespace pixtrel {

std::unique_ptr<TProgramSetup> ChooseSettingsStore(const QString& programFolder) {
  const QString ini = programFolder + "Pixtrel.ini";
  if (QFileInfo(ini).isFile()) return std::make_unique<TProgramSetupIni>(FromQt(ini));
  return std::make_unique<TProgramSetupRegistry>(kUserSettingsKey, false);
}

QString ProgramFolder() { return QCoreApplication::applicationDirPath() + "/"; }

QString IdentifierFilePath(const QString& programFolder) {
  return programFolder + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".drc";
}

namespace {
std::vector<std::string> ToStrings(const QStringList& list) {
  std::vector<std::string> strings;
  for (const QString& s : list) strings.push_back(FromQt(s));
  return strings;
}

// The running instance has another working folder: relative names are sent made absolute.
QStringList AbsolutePaths(const std::vector<std::string>& files) {
  QStringList paths;
  for (const std::string& file : files) paths << QFileInfo(ToQt(file)).absoluteFilePath();
  return paths;
}

// Qt's own texts (the file dialog, the input boxes) in the language chosen, when Qt's
// translations are installed.
void LoadQtTranslation(const std::string& languageCode) {
  const QString iso = ToQt(LanguageIsoCode(languageCode));
  if (iso.isEmpty()) return;
  auto* translator = new QTranslator(qApp);
  if (translator->load("qtbase_" + iso, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

void LoadUserInterfaceLanguage(const QString& folder) {
  const TLanguageLoadResult result = LoadLanguage(ProgramSetup(), FromQt(folder), FromQt(IdentifierFilePath(folder)),
                                                  FromQt(QLocale::system().name()));
  if (!result.error_message.empty()) MessageDialog(ToQt(result.error_message), TMessageType::Error, mbOK);
  if (result.activated) LoadQtTranslation(result.code);
}
}  // namespace

int RunPixtrel(const QStringList& arguments) {
  // The name only, no display name: Qt would append a display name to every window title on
  // X11 ("Image Pixtrel - [photo.png] — Image Pixtrel"), and window managers then cut dialog
  // titles short.
  QApplication::setApplicationName(kApplicationTitle);
  QApplication::setWindowIcon(QPixmap::fromImage(TSplashForm::LogoImage()));
  const QString folder = ProgramFolder();
  SetProgramSetup(ChooseSettingsStore(folder));
  LoadUserInterfaceLanguage(folder);
  const TCommandLine commandLine = ParseCommandLine(ToStrings(arguments));

  TMainForm mainForm(MakeRegistryImageOpener(), commandLine, folder);
  THandOverServer server([&mainForm](const QStringList& files) { return mainForm.ReceiveHandOver(files); });
  const QString instanceName = SingleInstanceName();
  if (!server.Listen(instanceName) && commandLine.mode == TStartMode::OpenFiles) {
    switch (HandOverToRunningInstance(instanceName, AbsolutePaths(commandLine.files))) {
      case THandOverResult::Accepted:
        SetProgramSetup(nullptr);  // nothing has changed yet, so nothing is written
        return 0;
      case THandOverResult::Failed:
        // The running instance shows why; a second main window would only hide it.
        std::fprintf(stderr, "The running Pixtrel refused some of the files; its window says why.\n");
        SetProgramSetup(nullptr);
        return 1;
      case THandOverResult::NoInstance: break;  // nobody listens although the name is taken: run on, without receiving
    }
  }
  auto* splash = new TSplashForm(&mainForm);
  mainForm.SetSplash(splash);
  if (commandLine.mode == TStartMode::FileAssociations) {
    mainForm.setWindowFlag(Qt::FramelessWindowHint);
    mainForm.resize(0, 0);
    mainForm.show();
  } else {
    // Sized to the screen first: without a window manager "maximised" alone changes nothing.
    if (const QScreen* screen = QApplication::primaryScreen()) mainForm.setGeometry(screen->availableGeometry());
    splash->show();
    mainForm.showMaximized();
  }
  QuitEventLoopOnTerminate();
  const int exitCode = QApplication::exec();
  return exitCode;
}

}  // namespace pixtrel
