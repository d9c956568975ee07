#include "cli/Commands.h"

namespace pixtrel::cli {

// Command handlers, each defined in its own file.
int InfoCommand(std::span<const std::string> args);
int ConvertCommand(std::span<const std::string> args);
int EvalCommand(std::span<const std::string> args);
int IdentifiersCommand(std::span<const std::string> args);
int OpsCommand(std::span<const std::string> args);
int ApplyCommand(std::span<const std::string> args);

std::span<const CliCommand> CommandTable() {
  static const CliCommand table[] = {
      {"help", "help", nullptr},  // handled by main
      {"info", "info FILE", InfoCommand},
      {"convert", "convert IN OUT", ConvertCommand},
      {"eval", "eval TEXT", EvalCommand},
      {"identifiers", "identifiers OUT", IdentifiersCommand},
      {"ops", "ops", OpsCommand},
      {"apply", "apply OPERATION [NAME=VALUE ...] [--select X,Y,W,H] [--feather N] IN OUT", ApplyCommand},
  };
  return table;
}

}  // namespace pixtrel::cli
