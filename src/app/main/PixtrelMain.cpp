// Pixtrel: the desktop image workbench.
#include "app/settings/ProgramSetup.h"
#include "app/ui/ErrorHandler.h"
#include "app/ui/Startup.h"

int main(int argc, char** argv) {
  pixtrel::TPixtrelApplication application(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  const int exit_code = pixtrel::RunPixtrel(arguments);
  // The settings store goes last: the main window wrote into it when it was destroyed.
  pixtrel::SetProgramSetup(nullptr);
  return exit_code;
}
