#pragma once
// Start-up of the plug-in libraries, shared by Pixtrel and pixtrel-cli, and the list of what
// happened to each library that "Plugin load status..." shows.
#include <string>
#include <vector>

#include "plugins/PluginNotify.h"

namespace pixtrel {

// Loads the image-format libraries of every plug-in folder of kind "plugins" (see
// PluginFolders.h: the installed folder, the user's data folder, and beside the program in a
// build tree) into the loader registry's plug-in loader.
void LoadFormatPlugins(const std::string& programFolder, const TPluginNotify& notify);

// The folders of kind for the running user ($XDG_DATA_HOME or ~/.local/share for the user's own).
std::vector<std::string> UserPluginFolders(const std::string& programFolder, const std::string& kind);

// What plug-in loading reported: every library tried, and those refused with their reason.
class TPluginLoadLog {
public:
  // A TPluginNotify: an empty message records a library being tried, another a refusal (line
  // breaks and NULs in the message become blanks).
  void Notify(const std::string& path, const std::string& message);

  const std::vector<std::string>& Tried() const { return tried_; }
  // "<file name> - <message>" per refused library or folder, in order.
  const std::vector<std::string>& Refused() const { return refused_; }

private:
  std::vector<std::string> tried_;
  std::vector<std::string> refused_;
};

}  // namespace pixtrel
