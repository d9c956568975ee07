// Pixtrel: the desktop image workbench.
#include <cstdio>
#include <string>
#include <vector>

#include "app/settings/ProgramSetup.h"
#include "app/shell/CommandLine.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/Startup.h"
#include "base/MainThread.h"

namespace {

// "--help", "--version" and usage errors are answered on the terminal, before the program
// needs a display. Returns the exit code, or -1 when the program is to start.
int AnswerOnTerminal(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const pixtrel::TCommandLine commandLine = pixtrel::ParseCommandLine(arguments);
  switch (commandLine.mode) {
    case pixtrel::TStartMode::Help: std::fputs(pixtrel::UsageText("Pixtrel").c_str(), stdout); return 0;
    case pixtrel::TStartMode::Version: std::printf("Pixtrel %s\n", PIXTREL_VERSION); return 0;
    case pixtrel::TStartMode::UsageError:
      std::fprintf(stderr, "Pixtrel: %s\n%s", commandLine.error.c_str(), pixtrel::UsageText("Pixtrel").c_str());
      return 2;
    default: return -1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  pixtrel::RecordMainThread();
  if (const int exitCode = AnswerOnTerminal(argc, argv); exitCode >= 0) return exitCode;
  pixtrel::TPixtrelApplication application(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  const int exitCode = pixtrel::RunPixtrel(arguments);
  // The settings store goes last: the main window wrote into it when it was destroyed.
  pixtrel::SetProgramSetup(nullptr);
  return exitCode;
}
