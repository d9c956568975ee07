#include "cli/Commands.h"

namespace pixtrel::cli {

// Command handlers, each defined in its own file.

std::span<const CliCommand> CommandTable() {
  static const CliCommand table[] = {
      {"help", "help", nullptr},  // handled by main
  };
  return table;
}

}  // namespace pixtrel::cli
