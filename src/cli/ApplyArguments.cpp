/*
 * Parses the arguments of the apply command. Chain options (--select, --feather, --quality) and
 * --steps may appear anywhere. Of the other words, the last two are the input and output files,
 * and the rest are operations: each operation word is followed by its PARAM=VALUE words, and "+"
 * separates operations. A steps file replaces the command-line operations. It is read whole, split
 * into lines and then into words, and each non-empty line is parsed by the same ParseSteps as the
 * command line.
 */
#include "cli/ApplyArguments.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "cli/Commands.h"

namespace pixtrel::cli {

int32_t ParseInteger(std::string_view text, const char* what) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // from_chars rejects a sign of "+" and leading blanks. The ptr check rejects trailing text such
  // as "12x". A value past int32, such as "3000000000", gives result_out_of_range.
  if (result.ec != std::errc() || result.ptr != end || text.empty())
    throw UsageError{std::string("invalid ") + what + ": " + std::string(text)};
  return value;
}

namespace {

TSelectionRect ParseSelection(const std::string& text) {
  int32_t numbers[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', start);
    // The first three numbers must end at a comma and the fourth must not. "1,2,3" fails at the
    // third number, and "1,2,3,4,5" fails at the fourth. For the last number, npos - start takes
    // the rest of the text.
    if ((i < 3) == (comma == std::string::npos)) throw UsageError{"--select expects X,Y,W,H"};
    numbers[i] = ParseInteger(std::string_view(text).substr(start, comma - start), "--select value");
    start = comma + 1;
  }
  const auto [x, y, w, h] = numbers;
  // Requiring x <= INT32_MAX - w keeps x + w from overflowing. "10,20,5,3" gives the inclusive
  // rectangle 10,20 to 14,22.
  if (x < 0 || y < 0 || w < 1 || h < 1 || x > INT32_MAX - w || y > INT32_MAX - h)
    throw UsageError{"--select needs X, Y >= 0 and W, H >= 1"};
  return TSelectionRect{x, y, x + w - 1, y + h - 1};
}

std::pair<std::string, std::string> ParseParameter(const std::string& word) {
  const size_t equals = word.find('=');
  if (equals == std::string::npos || equals == 0) throw UsageError{"expected PARAM=VALUE, got " + word};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

// The words of one line of a steps file; double quotes group, and are dropped. A "#" that starts
// a word outside quotes starts a comment: "#" inside a word is a value's ("color=#ff8800").
std::vector<std::string> SplitStepLine(const std::string& line, int lineNumber) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // An empty pair of quotes still makes a word, an empty one. In a="b c", the blank stays
      // inside the word a=b c.
      inWord = true;
    } else if (!quoted && !inWord && c == '#') {
      break;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) throw UsageError{"steps file line " + std::to_string(lineNumber) + ": unclosed quote"};
  if (inWord) words.push_back(std::move(word));
  return words;
}

// The whole text of a steps file: a regular file of at most kMaxStepsFileBytes.
std::string ReadStepsText(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::is_regular_file(status))
    throw UsageError{"cannot read the steps file " + path + (error ? "" : ": not a regular file")};
  std::ifstream file(path, std::ios::binary);
  if (!file) throw UsageError{"cannot read the steps file " + path};
  // Reading at most one byte more than the limit is enough to tell an oversized file apart without
  // reading all of it.
  std::string text(kMaxStepsFileBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) throw UsageError{"cannot read the steps file " + path};
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > kMaxStepsFileBytes) throw UsageError{"the steps file " + path + " is larger than 1 MiB"};
  return text;
}

}  // namespace

bool TakeChainOption(std::span<const std::string> args, size_t& index, TChainOptions& options) {
  const std::string& arg = args[index];
  // On false, index is left as it was. On true, index points at the option's value, so the
  // caller's ++i moves past it.
  if (arg != "--select" && arg != "--feather" && arg != "--quality") return false;
  if (index + 1 == args.size()) throw UsageError{arg + " needs a value"};
  const std::string& value = args[++index];
  if (arg == "--select") {
    options.selection = ParseSelection(value);
  } else if (arg == "--feather") {
    options.feather = ParseInteger(value, "--feather value");
    if (options.feather < 0 || options.feather > 254) throw UsageError{"--feather must be 0..254"};
  } else {
    options.jpegQuality = ParseInteger(value, "--quality value");
    if (options.jpegQuality < 1 || options.jpegQuality > 100) throw UsageError{"--quality must be 1..100"};
  }
  return true;
}

std::vector<TApplyStep> ParseSteps(std::span<const std::string> words) {
  std::vector<TApplyStep> steps;
  bool startStep = true;
  for (const std::string& word : words) {
    // "blur radius=2 + sharpen" gives two steps. A "+" at the start, two "+" in a row, a "+" at
    // the end, and an empty list all throw.
    if (word == "+") {
      if (startStep) throw UsageError{"expected an operation before \"+\""};
      startStep = true;
    } else if (startStep) {
      steps.push_back({word, {}});
      startStep = false;
    } else {
      steps.back().parameters.push_back(ParseParameter(word));
    }
  }
  if (startStep) throw UsageError{steps.empty() ? "expected an operation" : "expected an operation after \"+\""};
  return steps;
}

std::vector<TApplyStep> ParseStepsText(const std::string& text) {
  std::vector<TApplyStep> steps;
  size_t start = 0;
  for (int lineNumber = 1; start < text.size(); ++lineNumber) {
    const size_t end = std::min(text.find('\n', start), text.size());
    // Each line is parsed on its own, so a step cannot continue on the next line, and a line
    // ending in "+" throws. The last line needs no newline, because end is capped at the text
    // size.
    const std::vector<std::string> words = SplitStepLine(text.substr(start, end - start), lineNumber);
    start = end + 1;
    if (words.empty()) continue;
    for (const TApplyStep& step : ParseSteps(words)) steps.push_back(step);
  }
  return steps;
}

std::vector<TApplyStep> ReadStepsFile(const std::string& path) {
  std::vector<TApplyStep> steps = ParseStepsText(ReadStepsText(path));
  if (steps.empty()) throw UsageError{"the steps file " + path + " holds no operation"};
  return steps;
}

TApplyArguments ParseApplyArguments(std::span<const std::string> args) {
  TApplyArguments parsed;
  std::vector<std::string> positional;
  std::optional<std::string> stepsFile;
  for (size_t i = 0; i < args.size(); ++i) {
    if (TakeChainOption(args, i, parsed.options)) continue;
    const std::string& arg = args[i];
    if (arg == "--steps") {
      if (i + 1 == args.size()) throw UsageError{"--steps needs a file name"};
      stepsFile = args[++i];
      continue;
    }
    // Any word beginning with "--" that is not an option counts as unknown here, even where a
    // parameter was meant.
    if (arg.starts_with("--")) throw UsageError{"unknown option " + arg};
    positional.push_back(arg);
  }
  const size_t needed = stepsFile ? 2 : 3;
  if (positional.size() < needed)
    throw UsageError{stepsFile ? "expected an input and an output file"
                               : "expected an operation, an input and an output file"};
  // With --steps, exactly two positional words are allowed: the input and the output.
  if (stepsFile && positional.size() > 2)
    throw UsageError{"--steps and operations on the command line exclude each other"};
  parsed.input = positional[positional.size() - 2];
  parsed.output = positional.back();
  positional.resize(positional.size() - 2);
  parsed.steps = stepsFile ? ReadStepsFile(*stepsFile) : ParseSteps(positional);
  return parsed;
}

}  // namespace pixtrel::cli
