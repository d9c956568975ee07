// pixtrel-cli: headless front end over pixtrel_core for batch work and for testing against
// other tools. Exit code 0 on success; on an error the message goes to stderr and the code is 1,
// or 2 for a usage error (unknown command, wrong arguments).
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/shell/FormatList.h"
#include "app/shell/PluginStartup.h"
#include "base/Exceptions.h"
#include "base/MainThread.h"
#include "cli/Commands.h"
#include "plugins/PluginFolders.h"

using namespace pixtrel::cli;

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: pixtrel-cli COMMAND [ARGS...]\ncommands:\n";
  for (const CliCommand& command : CommandTable())
    out << "  pixtrel-cli " << command.usage << "\n      " << command.summary << "\n";
  out << "file formats:\n" << pixtrel::FormatListText();
}

// A refused plug-in library is named on stderr; the command runs without it.
void ReportRefusedPlugin(const std::string& path, const std::string& message) {
  if (!message.empty()) std::cerr << "pixtrel-cli: plug-in skipped: " << path << " - " << message << "\n";
}

const CliCommand* FindCommand(const std::string& name) {
  for (const CliCommand& command : CommandTable())
    if (command.name == name) return &command;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  pixtrel::RecordMainThread();
  pixtrel::LoadFormatPlugins(pixtrel::RunningProgramFolder(), ReportRefusedPlugin);
  if (argc < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string name = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (name == "help" || name == "--help" || name == "-h") {
    PrintUsage(std::cout);
    return 0;
  }
  const CliCommand* command = FindCommand(name);
  if (command == nullptr || command->handler == nullptr) {
    std::cerr << "pixtrel-cli: unknown command \"" << name << "\"\n";
    PrintUsage(std::cerr);
    return 2;
  }
  try {
    return command->handler(args);
  } catch (const UsageError& e) {
    std::cerr << "pixtrel-cli " << name << ": " << e.message << "\nusage: pixtrel-cli " << command->usage << "\n";
    return 2;
  } catch (const pixtrel::Exception& e) {
    // The library's own words follow the message when it gave any.
    std::cerr << e.Message() << (e.Detail().empty() ? "" : " - " + e.Detail()) << "\n";
  } catch (const std::bad_alloc&) {
    std::cerr << "Out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
  } catch (...) {
    std::cerr << "Unknown error\n";
  }
  return 1;
}
