#pragma once
// The command line of "pixtrel-cli apply": a chain of steps, each NAME [PARAM=VALUE ...], joined
// by "+" (or read from --steps FILE), options [--select X,Y,W,H] [--feather N] anywhere, then
// IN OUT. The steps of "pixtrel-cli batch" are read by the same rules.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/operations/handlers/OperationDocument.h"

namespace pixtrel::cli {

// One operation of a chain with the parameters the command line gives it.
struct TApplyStep {
  std::string operation;
  std::vector<std::pair<std::string, std::string>> parameters;  // in command-line order
};

// How every step of a chain options its result, and how the result is saved.
struct TChainOptions {
  std::optional<TSelectionRect> selection;
  int32_t feather = 16;     // the shell's feather setting at start
  int32_t jpegQuality = 0;  // 1..100 for a JPEG output; 0: as the input had it, or the default
};

struct TApplyArguments {
  std::vector<TApplyStep> steps;  // at least one
  TChainOptions options;
  std::string input;
  std::string output;
};

// A whole decimal number; UsageError "invalid <What>: <text>" otherwise.
int32_t ParseInteger(std::string_view text, const char* what);

// Raises UsageError for a malformed command line.
TApplyArguments ParseApplyArguments(std::span<const std::string> args);

// Steps from words: "NAME [PARAM=VALUE ...] [+ NAME ...]". Raises UsageError for an empty step
// or a word that is not PARAM=VALUE.
std::vector<TApplyStep> ParseSteps(std::span<const std::string> words);

// Steps from the text of a steps file: one step per line, words split at blanks (double quotes
// keep blanks in a value: points="0,0 255,255"), blank lines skipped, and a "#" that starts a
// word begins a comment. Raises UsageError naming the line.
std::vector<TApplyStep> ParseStepsText(const std::string& text);

// A steps file is a regular file of at most this size (it is read whole).
constexpr size_t kMaxStepsFileBytes = size_t{1} << 20;

// Steps from a file (ParseStepsText); raises UsageError for a file that cannot be read, is not
// a regular file, is larger than kMaxStepsFileBytes or holds no operation.
std::vector<TApplyStep> ReadStepsFile(const std::string& path);

// Takes the option at args[index] ("--select", "--feather", "--quality") with its value into
// options and advances index past the value; false for any other word.
bool TakeChainOption(std::span<const std::string> args, size_t& index, TChainOptions& options);

}  // namespace pixtrel::cli
