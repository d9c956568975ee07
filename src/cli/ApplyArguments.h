#pragma once
// The command line of "pixtrel-cli apply": NAME [PARAM=VALUE ...] [--select X,Y,W,H]
// [--feather N] IN OUT, options anywhere after NAME.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/operations/handlers/OperationDocument.h"

namespace pixtrel::cli {

struct TApplyArguments {
  std::string operation;
  std::vector<std::pair<std::string, std::string>> parameters;  // in command-line order
  std::optional<TSelectionRect> selection;
  int32_t feather = 16;  // the shell's feather setting at start
  std::string input;
  std::string output;
};

// A whole decimal number; UsageError "invalid <What>: <text>" otherwise.
int32_t ParseInteger(std::string_view text, const char* what);

// Raises UsageError for a malformed command line.
TApplyArguments ParseApplyArguments(std::span<const std::string> args);

}  // namespace pixtrel::cli
