#pragma once
// Where plug-in libraries are looked for. Only folders a user or the administrator installs
// into: the program's own folder is searched only in a build tree, where the project's plug-ins
// are built beside the programs.
#include <string>
#include <vector>

namespace pixtrel {

// For kind "plugins" (image formats) or "ProcessingPlugins", in search order:
//  - programFolder/../lib/pixtrel/<kind> (the installed plug-ins);
//  - dataHome/pixtrel/<kind> (the user's own; dataHome is $XDG_DATA_HOME or ~/.local/share,
//    none when empty);
//  - programFolder/<kind> when programFolder/../CMakeCache.txt exists (a build tree).
// Folders that do not exist are left out, and a folder reached twice is listed once.
std::vector<std::string> PluginFolders(const std::string& programFolder, const std::string& dataHome,
                                       const std::string& kind);

// The folder of the running program (from /proc/self/exe); empty when it cannot be read.
std::string RunningProgramFolder();

}  // namespace pixtrel
