#pragma once
// The commands of pixtrel-cli. Each command lives in its own <Name>Command.cpp and is listed once
// in CommandTable.cpp. A handler receives the arguments after the command name and returns the
// process exit code; errors are thrown and reported by main (message on stderr, exit code 1).
#include <span>
#include <string>
#include <string_view>

namespace pixtrel::cli {

using CommandHandler = int (*)(std::span<const std::string> args);

struct CliCommand {
  std::string_view name;
  std::string_view usage;    // shown by "pixtrel-cli help"
  std::string_view summary;  // what it does, one line under the usage
  CommandHandler handler;
};

// Every command, in the order "help" lists them.
std::span<const CliCommand> CommandTable();

// Thrown for wrong argument counts and unknown options; main prints the usage.
struct UsageError {
  std::string message;
};

}  // namespace pixtrel::cli
