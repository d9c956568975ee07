#include "cli/ApplyArguments.h"

#include <charconv>

#include "cli/Commands.h"

namespace pixtrel::cli {

int32_t ParseInteger(std::string_view text, const char* what) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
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
    if ((i < 3) == (comma == std::string::npos)) throw UsageError{"--select expects X,Y,W,H"};
    numbers[i] = ParseInteger(std::string_view(text).substr(start, comma - start), "--select value");
    start = comma + 1;
  }
  const auto [x, y, w, h] = numbers;
  if (x < 0 || y < 0 || w < 1 || h < 1 || x > INT32_MAX - w || y > INT32_MAX - h)
    throw UsageError{"--select needs X, Y >= 0 and W, H >= 1"};
  return TSelectionRect{x, y, x + w - 1, y + h - 1};
}

}  // namespace

TApplyArguments ParseApplyArguments(std::span<const std::string> args) {
  TApplyArguments parsed;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--select" || arg == "--feather") {
      if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
      const std::string& value = args[++i];
      if (arg == "--select")
        parsed.selection = ParseSelection(value);
      else
        parsed.feather = ParseInteger(value, "--feather value");
      continue;
    }
    if (arg.starts_with("--")) throw UsageError{"unknown option " + arg};
    positional.push_back(arg);
  }
  if (positional.size() < 3) throw UsageError{"expected an operation, an input and an output file"};
  if (parsed.feather < 0 || parsed.feather > 254) throw UsageError{"--feather must be 0..254"};
  parsed.operation = positional.front();
  parsed.input = positional[positional.size() - 2];
  parsed.output = positional.back();
  for (size_t i = 1; i + 2 < positional.size(); ++i) {
    const size_t equals = positional[i].find('=');
    if (equals == std::string::npos || equals == 0) throw UsageError{"expected PARAM=VALUE, got " + positional[i]};
    parsed.parameters.emplace_back(positional[i].substr(0, equals), positional[i].substr(equals + 1));
  }
  return parsed;
}

}  // namespace pixtrel::cli
