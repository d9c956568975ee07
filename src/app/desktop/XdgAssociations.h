#pragma once
// File associations on an XDG desktop, per user and reversible: a desktop entry for Pixtrel in
// $XDG_DATA_HOME/applications, our MIME package in $XDG_DATA_HOME/mime/packages for extensions
// the system does not know, and the defaults in $XDG_CONFIG_HOME/mimeapps.list, where Pixtrel is
// put first in each chosen type's list (so removing it brings back the previous default). Other
// programs' entries and system files are never touched; every file is replaced atomically.
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/FileTypes.h"

namespace pixtrel {

constexpr const char* kDesktopFileId = "pixtrel.desktop";
constexpr const char* kMimePackageName = "pixtrel.xml";

struct TXdgFolders {
  std::string dataHome;    // $XDG_DATA_HOME, else ~/.local/share
  std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config
};
// The folders from the environment; raises Exception when neither they nor HOME are set.
TXdgFolders XdgFoldersFromEnvironment();

// Runs a program with arguments (never through a shell) when it is installed.
using TCommandRunner = std::function<void(const std::vector<std::string>& argv)>;
// The real runner: posix_spawnp, waits for the program; a missing program is skipped.
void RunIfInstalled(const std::vector<std::string>& argv);

class TXdgAssociations {
public:
  TXdgAssociations(TXdgFolders folders, std::string programPath, TCommandRunner runner = RunIfInstalled);

  // Whether Pixtrel is the user's default for mimeType.
  bool IsAssociated(const std::string& mimeType) const;
  // Writes the desktop entry (listing every type, so Pixtrel appears in "Open with"), our MIME
  // package, and makes Pixtrel the default for types[i] where chosen[i] holds, withdrawing it
  // where it does not. Raises EInOutError when a file cannot be written.
  void Apply(const std::vector<TFileType>& types, const std::vector<bool>& chosen);

  std::string DesktopEntryPath() const;
  std::string MimeAppsPath() const;
  std::string MimePackagePath() const;

private:
  std::string DesktopEntryText(const std::vector<TFileType>& types) const;
  void WriteMimePackage(const std::vector<TFileType>& types) const;

  TXdgFolders folders_;
  std::string programPath_;
  TCommandRunner runner_;
};

}  // namespace pixtrel
