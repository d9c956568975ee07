#include "cli/Commands.h"

namespace pixtrel::cli {

// Command handlers, each defined in its own file.
int InfoCommand(std::span<const std::string> args);
int ConvertCommand(std::span<const std::string> args);

std::span<const CliCommand> CommandTable() {
  static const CliCommand table[] = {
      {"help", "help", nullptr},  // handled by main
      {"info", "info FILE", InfoCommand},
      {"convert", "convert IN OUT", ConvertCommand},
  };
  return table;
}

}  // namespace pixtrel::cli
