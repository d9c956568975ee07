// pixtrel-cli ops: one line per operation of the catalogue: its CLI name, then each parameter
// as name=default[min..max].
#include <iostream>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/catalogue/ParameterValues.h"
#include "cli/Commands.h"

namespace pixtrel::cli {

int OpsCommand(std::span<const std::string> args) {
  if (!args.empty()) throw UsageError{"expected no arguments"};
  for (const TCommandRow& row : OperationCatalogue()) {
    if (row.route == TCommandRoute::Shell) continue;
    std::cout << CliName(row);
    for (const TParameterSpec& spec : row.parameters) std::cout << ' ' << DescribeParameter(spec);
    std::cout << '\n';
  }
  return 0;
}

}  // namespace pixtrel::cli
