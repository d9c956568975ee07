#pragma once
// The program's arguments: file names rejoined with single blanks into one name (so a path
// containing blanks arrives whole), or one of the two special arguments.
#include <string>
#include <vector>

namespace pixtrel {

enum class TStartMode {
  Normal,             // no arguments
  OpenFile,           // open the joined text as one file
  LanguageSelection,  // the single argument "*"
  FileAssociations,   // first argument "**": run the association dialog and exit
};

struct TCommandLine {
  TStartMode mode = TStartMode::Normal;
  std::string file_name;  // the joined arguments for OpenFile
};

// The arguments after the program name, joined with single blanks.
std::string JoinArguments(const std::vector<std::string>& arguments);
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace pixtrel
