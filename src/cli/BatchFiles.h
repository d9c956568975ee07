#pragma once
// The files of a batch run: the inputs the command line names (folders walked, symbolic links
// to folders not followed, so a loop cannot trap the walk) and the output each one gets.
#include <string>
#include <vector>

#include "cli/BatchArguments.h"

namespace pixtrel::cli {

struct TBatchFile {
  std::string input;
  std::string output;
  std::string problem;  // why it cannot be converted ("" : it can); reported as a failure
};

// Every input with its output: in the output folder (keeping the path below a walked folder) or
// beside the input, named stem + suffix + "." + (format or the input's extension). An input
// that would be its own output, or a second input with the same output, gets a problem.
std::vector<TBatchFile> CollectBatchFiles(const TBatchArguments& arguments);

}  // namespace pixtrel::cli
