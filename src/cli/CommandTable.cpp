#include "cli/Commands.h"

namespace pixtrel::cli {

// Command handlers, each defined in its own file.
int EvalCommand(std::span<const std::string> args);

std::span<const CliCommand> CommandTable() {
  static const CliCommand table[] = {
      {"help", "help", nullptr},  // handled by main
      {"eval", "eval TEXT", EvalCommand},
  };
  return table;
}

}  // namespace pixtrel::cli
