/*
 * Splits the batch command line at its first "--": each word before it is a chain option (taken by
 * TakeChainOption), a batch option with or without a value, or a step word, and every word after
 * it is an input. Steps come either from one --steps file or from the step words, never both. A
 * run needs at least one input, and at least one of --output-dir, --suffix or --format.
 */
#include "cli/BatchArguments.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "cli/Commands.h"

namespace pixtrel::cli {

namespace {

// std::from_chars must use up the whole text, so "8x" fails because ptr stops at "x". The range
// 1..1024 also rejects 0, so the one-per-processor default cannot be asked for explicitly.
int32_t ParseJobs(const std::string& text) {
  int32_t jobs = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || jobs < 1 || jobs > 1024)
    throw UsageError{"--jobs expects a number from 1 to 1024, got " + text};
  return jobs;
}

// Only one leading dot is stripped: ".png" gives "png". An empty extension or one holding "/" is
// refused.
std::string Extension(std::string text) {
  if (text.starts_with('.')) text.erase(0, 1);
  if (text.empty() || text.find('/') != std::string::npos) throw UsageError{"--format expects an extension, e.g. png"};
  return text;
}

}  // namespace

TBatchArguments ParseBatchArguments(std::span<const std::string> args) {
  TBatchArguments parsed;
  // Only the first "--" separates; a later "--" is taken as an input name.
  const auto separator = std::find(args.begin(), args.end(), "--");
  if (separator == args.end()) throw UsageError{"expected \"--\" between the operations and the files"};
  std::vector<std::string> stepWords;
  std::optional<std::string> stepsFile;
  const std::span<const std::string> options(args.begin(), separator);
  for (size_t i = 0; i < options.size(); ++i) {
    if (TakeChainOption(options, i, parsed.options)) continue;
    const std::string& arg = options[i];
    const bool takesValue =
        arg == "--jobs" || arg == "--output-dir" || arg == "--suffix" || arg == "--format" || arg == "--steps";
    // Checked before options[++i], so a value-taking option at the end never reads past the span.
    if (takesValue && i + 1 == options.size()) throw UsageError{arg + " needs a value"};
    if (arg == "--jobs")
      parsed.jobs = ParseJobs(options[++i]);
    else if (arg == "--output-dir")
      parsed.outputFolder = options[++i];
    else if (arg == "--suffix")
      parsed.suffix = options[++i];
    else if (arg == "--format")
      parsed.format = Extension(options[++i]);
    else if (arg == "--steps")
      stepsFile = options[++i];
    else if (arg == "--overwrite")
      parsed.overwrite = true;
    else if (arg == "--keep-going")
      parsed.keepGoing = true;
    else if (arg.starts_with("--"))
      throw UsageError{"unknown option " + arg};
    else
      stepWords.push_back(arg);
  }
  // Checked after the loop, so a "/" in any --suffix given is refused.
  if (parsed.suffix.find('/') != std::string::npos) throw UsageError{"--suffix must not hold \"/\""};
  if (stepsFile && !stepWords.empty())
    throw UsageError{"--steps and operations on the command line exclude each other"};
  // The steps file is read only once every option has been parsed.
  parsed.steps = stepsFile ? ReadStepsFile(*stepsFile) : ParseSteps(stepWords);
  parsed.inputs.assign(separator + 1, args.end());
  if (parsed.inputs.empty()) throw UsageError{"expected files or folders after \"--\""};
  if (parsed.outputFolder.empty() && parsed.suffix.empty() && parsed.format.empty())
    throw UsageError{"each output would replace its input: give --output-dir, --suffix or --format"};
  return parsed;
}

}  // namespace pixtrel::cli
