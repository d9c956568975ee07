// pixtrel-cli identifiers OUT: writes the identifier file of the program's resource strings
// (the file translators start from, Pixtrel.drc) to OUT.
#include "app/settings/SettingsFile.h"
#include "app/translation/ResourceStrings.h"
#include "cli/Commands.h"

namespace pixtrel::cli {

int IdentifiersCommand(std::span<const std::string> args) {
  if (args.size() != 1) throw UsageError{"expected an output file name"};
  WriteFileAtomically(args[0], IdentifierFileText());
  return 0;
}

}  // namespace pixtrel::cli
