// pixtrel-cli eval: the evaluator's result line on stdout, errors with their position on stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace {

struct RunResult {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// The argument goes through single quotes; the test texts contain none.
RunResult RunEval(const std::string& text) {
  const std::string command = std::string(PIXTREL_BIN_DIR) + "/pixtrel-cli eval '" + text + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace

TEST(EvalCommand, PrintsTheResultLineOrTheErrorWithPosition) {
  const struct {
    const char* text;
    int exitCode;
    const char* output;
  } cases[] = {
      {"2^3^2", 0, "64     Hex: 40     Bin: 01000000\n"},
      {":a=1,5; a*1000000", 0, "1,500,000     Hex: 16E360\n"},
      {"1/3", 0, "0.333333333333\n"},
      {"x", 1, "Undefined symbol: x (position 2)\n"},
      {"2*-x", 1, "Invalid number format (position 4)\n"},
      {"", 1, "Expression is empty (position 0)\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = RunEval(c.text);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.text;
    EXPECT_EQ(result.output, c.output) << c.text;
  }
  EXPECT_EQ(RunEval("1 2' '3").exitCode, 2);  // two arguments: usage error
}
