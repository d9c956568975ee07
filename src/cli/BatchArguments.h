#pragma once
// The command line of "pixtrel-cli batch": options, the steps of a chain (as "apply" takes
// them, or --steps FILE), "--", then the files and folders to convert.
#include <span>
#include <string>
#include <vector>

#include "cli/ApplyArguments.h"

namespace pixtrel::cli {

struct TBatchArguments {
  int32_t jobs = 0;          // files converted at once; 0: one per processor
  std::string outputFolder;  // "" : beside each input
  std::string suffix;        // added to each output's stem
  std::string format;        // the outputs' extension without the dot; "": each input's own
  bool overwrite = false;    // replace outputs that exist (else they are skipped)
  bool keepGoing = false;    // go on after a file fails (else no new file is started)
  std::vector<TApplyStep> steps;
  TChainOptions options;
  std::vector<std::string> inputs;  // files and folders, as given
};

// Raises UsageError for a malformed command line.
TBatchArguments ParseBatchArguments(std::span<const std::string> args);

}  // namespace pixtrel::cli
