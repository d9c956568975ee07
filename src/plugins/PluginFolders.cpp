/*
 * Builds the ordered list of plug-in folders that exist, from the program's folder and the user's
 * data folder, and finds the folder of the running program. Each candidate is checked and made
 * canonical before it is compared, so two spellings of one folder, such as a link and its target,
 * are listed once.
 */
#include "plugins/PluginFolders.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "base/PathUtils.h"

namespace pixtrel {

namespace {

// The canonical form of folder, or empty when it is not an existing folder.
std::string ExistingFolder(const std::string& folder) {
  std::error_code error;
  // With an error_code, a missing path or a refused lookup sets error instead of throwing, and the
  // candidate counts as no folder.
  if (!std::filesystem::is_directory(folder, error)) return {};
  const std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  return error ? std::string() : canonical.string();
}

bool IsBuildTree(const std::string& programFolder) {
  std::error_code error;
  return std::filesystem::is_regular_file(programFolder + "/../CMakeCache.txt", error);
}

}  // namespace

std::vector<std::string> PluginFolders(const std::string& programFolder, const std::string& dataHome,
                                       const std::string& kind) {
  std::vector<std::string> candidates;
  if (!programFolder.empty()) candidates.push_back(programFolder + "/../lib/pixtrel/" + kind);
  if (!dataHome.empty()) candidates.push_back(dataHome + "/pixtrel/" + kind);
  // The build-tree folder is added last, so installed and user plug-ins come before it.
  if (!programFolder.empty() && IsBuildTree(programFolder)) candidates.push_back(programFolder + "/" + kind);
  std::vector<std::string> folders;
  for (const std::string& candidate : candidates) {
    const std::string folder = ExistingFolder(candidate);
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return folders;
}

std::string RunningProgramFolder() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the returned length bounds the string. A result of -1
  // (failure) or 0 gives an empty folder.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return {};
  return FolderOf(std::string(path, static_cast<size_t>(length)));
}

}  // namespace pixtrel
