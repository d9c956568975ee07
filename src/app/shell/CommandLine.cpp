#include "app/shell/CommandLine.h"

namespace pixtrel {

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += arguments[i];
  }
  return joined;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine result;
  if (arguments.empty()) return result;
  if (arguments[0] == "**") {
    result.mode = TStartMode::FileAssociations;
  } else if (arguments.size() == 1 && arguments[0] == "*") {
    result.mode = TStartMode::LanguageSelection;
  } else {
    result.file_name = JoinArguments(arguments);
    result.mode = result.file_name.empty() ? TStartMode::Normal : TStartMode::OpenFile;
  }
  return result;
}

}  // namespace pixtrel
