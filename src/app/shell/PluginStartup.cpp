/*
 * Loads image-format plug-in libraries from every plug-in folder for the running user.
 * TPluginLoadLog serves as the notification target and separates libraries tried from refusals and
 * their reasons.
 */
#include "app/shell/PluginStartup.h"

#include <algorithm>

#include "app/desktop/XdgAssociations.h"
#include "base/Exceptions.h"
#include "plugins/ImageDLLLoader.h"
#include "plugins/PluginFolders.h"

namespace pixtrel {

namespace {

// When the XDG lookup throws, an empty data home is passed on, so startup continues instead of
// failing.
std::string DataHomeOrEmpty() {
  try {
    return XdgFoldersFromEnvironment().dataHome;
  } catch (const Exception&) {
    return {};  // neither XDG_DATA_HOME nor HOME: no user folder to search
  }
}

// Text after the last "/", or the whole path when it has none.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> UserPluginFolders(const std::string& programFolder, const std::string& kind) {
  return PluginFolders(programFolder, DataHomeOrEmpty(), kind);
}

void LoadFormatPlugins(const std::string& programFolder, const TPluginNotify& notify) {
  // Folders are loaded in the order UserPluginFolders returns them.
  for (const std::string& folder : UserPluginFolders(programFolder, "plugins"))
    ImageDLLLoader().LoadPlugins(folder, notify);
}

void TPluginLoadLog::Notify(const std::string& path, const std::string& message) {
  // An empty message only records that the library was tried.
  if (message.empty()) {
    tried_.push_back(path);
    return;
  }
  std::string flat = message;
  // Flattening keeps each refusal on one line of the status list.
  std::replace_if(
      flat.begin(), flat.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
  refused_.push_back(FileNameOf(path) + " - " + flat);
}

}  // namespace pixtrel
