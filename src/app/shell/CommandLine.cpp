/*
 * Turns the argument list into a start mode and, for OpenFiles, the list of files.
 * ParseCommandLine first handles the special first arguments, then scans in order, collecting
 * files and returning at the first help, version or unknown option. ChooseFiles then drops empty
 * arguments and decides between separate files and one joined name. Every existence test goes
 * through fileExists, so parsing can run without a file system.
 */
#include "app/shell/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/shell/FormatList.h"

namespace pixtrel {

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += arguments[i];
  }
  return joined;
}

namespace {

// A lone "-" is not option-like and is taken as a file name.
bool LooksLikeOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

TCommandLine Files(std::vector<std::string> files) {
  TCommandLine result;
  result.mode = TStartMode::OpenFiles;
  result.files = std::move(files);
  return result;
}

// The files after the options: each argument one file, unless only their joined text names one.
TCommandLine ChooseFiles(std::vector<std::string> files, const TFileExists& fileExists) {
  // Empty arguments are dropped first; if none remain the result is Normal mode.
  files.erase(std::remove(files.begin(), files.end(), std::string()), files.end());
  if (files.empty()) return {};
  // Example: "My" and "Photo.png", where only "My Photo.png" exists, give that one file; if the
  // joined name does not exist either, the separate arguments are kept.
  if (files.size() > 1 && !std::all_of(files.begin(), files.end(), fileExists)) {
    const std::string joined = JoinArguments(files);
    if (fileExists(joined)) return Files({joined});
  }
  return Files(std::move(files));
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments, const TFileExists& fileExists) {
  if (arguments.empty()) return {};
  // "**" counts only as the first argument and ignores the rest; "*" counts only when it is the
  // sole argument.
  if (arguments[0] == "**") return {TStartMode::FileAssociations, {}, {}};
  if (arguments.size() == 1 && arguments[0] == "*") return {TStartMode::LanguageSelection, {}, {}};
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // The existence test comes before the option tests, so an existing file named "--help" or "--"
    // is opened rather than acted on.
    if (optionsEnded || !LooksLikeOption(argument) || fileExists(argument)) {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      return {TStartMode::Help, {}, {}};
    } else if (argument == "--version") {
      return {TStartMode::Version, {}, {}};
    } else {
      return {TStartMode::UsageError, {}, "unknown option \"" + argument + "\""};
    }
  }
  return ChooseFiles(std::move(files), fileExists);
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  return ParseCommandLine(arguments, [](const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
  });
}

std::string UsageText(const std::string& programName) {
  return "Usage: " + programName +
         " [OPTION]... [FILE]...\n"
         "Opens each image or map FILE in its own window. When Pixtrel is already running, the\n"
         "files open in the running program and this start ends.\n"
         "\n"
         "  *            choose the language of the user interface\n"
         "  **           associate file formats with Pixtrel, then exit\n"
         "  -h, --help   show this help and exit\n"
         "  --version    show the version and exit\n"
         "  --           treat every following argument as a file name\n"
         "\n"
         "File formats:\n" +
         FormatListText();
}

}  // namespace pixtrel
