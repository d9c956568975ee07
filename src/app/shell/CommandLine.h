#pragma once
// The program's arguments. On Linux every argument is one file name, as desktops pass them; the
// old rule of joining the arguments with blanks into one name stays only as a fallback, for a
// name with blanks that a script passed unquoted. Besides files: the single argument "*" (the
// language selection), a first argument "**" (the association dialog), and the options
// "--help", "--version" and "--" (what follows are files even when they begin with "-").
#include <functional>
#include <string>
#include <vector>

namespace pixtrel {

enum class TStartMode {
  Normal,             // no arguments
  OpenFiles,          // open the files, each in its own window, in order
  LanguageSelection,  // the single argument "*"
  FileAssociations,   // first argument "**": run the association dialog and exit
  Help,               // "--help" or "-h": print the usage and exit 0
  Version,            // "--version": print the version and exit 0
  UsageError,         // an unknown option: print the error and the usage, exit 2
};

struct TCommandLine {
  TStartMode mode = TStartMode::Normal;
  std::vector<std::string> files;  // for OpenFiles, in the order given
  std::string error;               // for UsageError
};

using TFileExists = std::function<bool(const std::string& path)>;

// The arguments after the program name, joined with single blanks.
std::string JoinArguments(const std::vector<std::string>& arguments);
// fileExists decides the fallback: when some argument is not an existing file but the joined
// text is one, that one file is opened. An argument beginning with "-" that is an existing file
// counts as a file, not an option.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments, const TFileExists& fileExists);
// The same, asking the file system.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of "--help" for the program named programName.
std::string UsageText(const std::string& programName);

}  // namespace pixtrel
