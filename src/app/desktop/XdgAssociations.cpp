/*
 * Registers the program with the desktop under the XDG data and config folders. Apply writes the
 * MIME package and the desktop entry, then edits mimeapps.list, and runs the update tools through
 * the runner given at construction; IsAssociated reads mimeapps.list back. Every path is derived
 * from the folders given at construction.
 */
#include "app/desktop/XdgAssociations.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/desktop/DesktopEntryText.h"
#include "app/desktop/MimeAppsList.h"
#include "app/desktop/MimePackage.h"
#include "app/settings/SettingsFile.h"
#include "base/Exceptions.h"
#include "base/PathUtils.h"

extern char** environ;

namespace pixtrel {

namespace {

constexpr size_t kMaxMimeAppsSize = 4 * 1024 * 1024;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback.
std::string BaseFolder(const char* variable, const char* fallback) {
  const std::string value = Environment(variable);
  // A relative value is ignored: with HOME=/home/u the data folder becomes "/home/u/.local/share".
  if (!value.empty() && value.front() == '/') return value;
  const std::string home = Environment("HOME");
  if (home.empty()) throw Exception(std::string("Neither ") + variable + " nor HOME is set");
  return home + fallback;
}

void MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw EInOutError("Cannot create \"" + folder + "\": " + error.message());
}

}  // namespace

TXdgFolders XdgFoldersFromEnvironment() {
  return {BaseFolder("XDG_DATA_HOME", "/.local/share"), BaseFolder("XDG_CONFIG_HOME", "/.config")};
}

// posix_spawnp searches PATH, and a tool that cannot be started is skipped silently; the wait is
// retried on EINTR, and the exit status is not read.
void RunIfInstalled(const std::vector<std::string>& argv) {
  if (argv.empty()) return;
  std::vector<char*> pointers;
  // posix_spawnp takes char* arguments; the strings in argv outlive the spawn.
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) return;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

TXdgAssociations::TXdgAssociations(TXdgFolders folders, std::string programPath, TCommandRunner runner)
    : folders_(std::move(folders)), programPath_(std::move(programPath)), runner_(std::move(runner)) {}

std::string TXdgAssociations::DesktopEntryPath() const { return folders_.dataHome + "/applications/" + kDesktopFileId; }
std::string TXdgAssociations::MimeAppsPath() const { return folders_.configHome + "/mimeapps.list"; }
std::string TXdgAssociations::MimePackagePath() const {
  return folders_.dataHome + "/mime/packages/" + kMimePackageName;
}

bool TXdgAssociations::IsAssociated(const std::string& mimeType) const {
  std::string text;
  if (!ReadFileBounded(MimeAppsPath(), kMaxMimeAppsSize, text)) return false;
  const std::vector<std::string> ids = TMimeAppsList(text).Get(kDefaultApplicationsGroup, mimeType);
  // A type counts as associated only when our desktop id is first in Default Applications.
  return !ids.empty() && ids.front() == kDesktopFileId;
}

std::string TXdgAssociations::DesktopEntryText(const std::vector<TFileType>& types) const {
  std::string mimeTypes;
  // Each MIME type is escaped and followed by ";", as the MimeType key lists them.
  for (const TFileType& type : types) mimeTypes += EscapeDesktopValue(type.mimeType) + ";";
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Pixtrel\n"
         "GenericName=Image Editor\n"
         "Comment=Open, process and convert images and maps\n"
         "Exec=" +
         EscapeDesktopValue(ExecValue(programPath_)) +
         "\n"
         "Icon=pixtrel\n"
         "Terminal=false\n"
         "Categories=Graphics;2DGraphics;RasterGraphics;Viewer;\n"
         "MimeType=" +
         mimeTypes + "\n";
}

void TXdgAssociations::WriteMimePackage(const std::vector<TFileType>& types) const {
  const std::string xml = MimePackageXml(types);
  const std::string path = MimePackagePath();
  std::error_code error;
  if (xml.empty()) {
    // remove returns false when no package existed, and then the database is not updated.
    if (!std::filesystem::remove(path, error)) return;  // there was none: nothing to update
  } else {
    MakeFolder(FolderOf(path));
    WriteFileAtomically(path, xml);
  }
  runner_({"update-mime-database", folders_.dataHome + "/mime"});
}

void TXdgAssociations::Apply(const std::vector<TFileType>& types, const std::vector<bool>& chosen) {
  std::vector<TFileType> safe;
  std::vector<bool> safeChosen;
  for (size_t i = 0; i < types.size(); ++i) {
    // Types with a refused extension or no MIME type are dropped, and safeChosen stays aligned
    // with safe; a type beyond the end of chosen counts as not chosen.
    if (SafeExtension(types[i].extension).empty() || types[i].mimeType.empty()) continue;
    safe.push_back(types[i]);
    safeChosen.push_back(i < chosen.size() && chosen[i]);
  }
  WriteMimePackage(safe);
  MakeFolder(FolderOf(DesktopEntryPath()));
  WriteFileAtomically(DesktopEntryPath(), DesktopEntryText(safe));
  runner_({"update-desktop-database", FolderOf(DesktopEntryPath())});

  std::string text;
  // A missing file leaves text empty, so the list starts blank.
  ReadFileBounded(MimeAppsPath(), kMaxMimeAppsSize, text);
  TMimeAppsList list(text);
  for (size_t i = 0; i < safe.size(); ++i) {
    if (safeChosen[i]) {
      // The type is preferred in both groups, so the program becomes the default and is also
      // listed as an added association.
      list.Prefer(kDefaultApplicationsGroup, safe[i].mimeType, kDesktopFileId);
      list.Prefer(kAddedAssociationsGroup, safe[i].mimeType, kDesktopFileId);
    } else {
      // An unchosen type loses only our desktop id; other programs' ids stay.
      list.Withdraw(kDefaultApplicationsGroup, safe[i].mimeType, kDesktopFileId);
      list.Withdraw(kAddedAssociationsGroup, safe[i].mimeType, kDesktopFileId);
    }
  }
  MakeFolder(folders_.configHome);
  // configHome is created first, because a fresh account may not have it yet.
  WriteFileAtomically(MimeAppsPath(), list.Text());
}

}  // namespace pixtrel
