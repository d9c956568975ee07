// Test main of Zelvik's tests: HOME and the XDG folders point at a temporary folder before Qt
// starts, so nothing a test does can reach the user's real configuration. Without an X server
// the X11 tests still start (offscreen) and skip themselves.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void PointHomeAt(const QString& root) {
  for (const char* folder : {"home", "config", "data", "cache", "runtime"})
    QDir(root).mkpath(QString::fromLatin1(folder));
  QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
}

}  // namespace

// Sanitizer builds: libdbus, which Qt's X11 platform loads, keeps one buffer to the end of the
// process; that is the system library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
  QTemporaryDir root;
  if (!root.isValid()) return 2;
  PointHomeAt(root.path());
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform == QLatin1String("xcb")) && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
