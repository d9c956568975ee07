// pixtrel-cli on malformed files: the result must not depend on what the heap held, and a header
// that declares a huge image must end with a clear error in little memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BuildKind.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using pixtrel::testing::ReadFileBytes;
using pixtrel::testing::TempDir;

namespace {

const std::string kCli = std::string(PIXTREL_BIN_DIR) + "/pixtrel-cli";
const fs::path kPNGCorpus = fs::path(PIXTREL_TEST_DATA) / "fuzz" / "PNGLoaderFuzz";

struct TOutcome {
  int exitCode = -1;
  std::string err;
};

std::string ReadAll(FILE* file) {
  std::string text;
  rewind(file);
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

// Runs pixtrel-cli with MALLOC_PERTURB_ set to HeapFill (when not negative) and its address
// space limited to AddressSpace bytes (when not zero).
TOutcome RunCli(const std::vector<std::string>& args, int heapFill, rlim_t addressSpace = 0) {
  FILE* errFile = tmpfile();
  const pid_t child = fork();
  if (child == 0) {
    dup2(fileno(errFile), 2);
    const int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, 1);
    if (heapFill >= 0) setenv("MALLOC_PERTURB_", std::to_string(heapFill).c_str(), 1);
    if (addressSpace != 0) {
      const rlimit limit{addressSpace, addressSpace};
      setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kCli.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  TOutcome outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.err = ReadAll(errFile);
  fclose(errFile);
  return outcome;
}

}  // namespace

// Every file of the image readers' corpora (malformed ones among them) converts to the same
// bytes, or fails with the same message, whatever the allocator fills fresh memory with.
TEST(CliMalformedInput, ResultsDoNotDependOnTheHeapsContents) {
  TempDir temp;
  int files = 0;
  const fs::path data(PIXTREL_TEST_DATA);
  std::vector<fs::path> paths;
  for (const fs::path& folder :
       {kPNGCorpus, data / "fuzz" / "BMPFuzz", data / "fuzz" / "JPEGLoadFuzz", data / "bmp" / "bad"})
    for (const auto& entry : fs::directory_iterator(folder)) paths.push_back(entry.path());
  for (const fs::path& path : paths) {
    const fs::directory_entry entry(path);
    ++files;
    std::vector<std::pair<TOutcome, std::vector<uint8_t>>> results;
    for (int fill : {0, 85, 170}) {
      const std::string out = temp.File("out" + std::to_string(fill) + ".bmp");
      const TOutcome outcome = RunCli({"convert", entry.path().string(), out}, fill);
      results.emplace_back(outcome, fs::exists(out) ? ReadFileBytes(out) : std::vector<uint8_t>{});
    }
    for (size_t i = 1; i < results.size(); ++i) {
      EXPECT_EQ(results[i].first.exitCode, results[0].first.exitCode) << entry.path();
      EXPECT_EQ(results[i].first.err, results[0].first.err) << entry.path();
      EXPECT_TRUE(results[i].second == results[0].second) << entry.path() << " differs under heap fills";
    }
  }
  EXPECT_GT(files, 50);
}

// Headers of half a gigapixel over 68 bytes: refused as invalid, never "std::bad_alloc", with the
// address space limited to 64 MB.
TEST(CliMalformedInput, WideHeadersFailClearlyInLittleMemory) {
  if (pixtrel::testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer needs more address space to start";
  for (const char* name : {"wide_rgba16.png", "wide_grey_3rows.png"}) {
    const TOutcome outcome = RunCli({"info", (kPNGCorpus / name).string()}, -1, rlim_t{64} << 20);
    EXPECT_EQ(outcome.exitCode, 1) << name;
    EXPECT_NE(outcome.err.find("Invalid PNG data"), std::string::npos) << name << ": " << outcome.err;
  }
  // The limit itself leaves the program room to work: a valid file loads under it.
  const TOutcome valid = RunCli({"info", (kPNGCorpus / "magick_png8.png").string()}, -1, rlim_t{64} << 20);
  EXPECT_EQ(valid.exitCode, 0) << valid.err;
}

// A valid image too large for the address space: "Out of memory", whichever allocation fails
// (the image's, or its interlace pass buffers' through std::bad_alloc).
TEST(CliMalformedInput, RunningOutOfMemoryIsReportedAsSuch) {
  if (pixtrel::testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer needs more address space to start";
  const std::string file = std::string(PIXTREL_TEST_DATA) + "/png/interlaced_black_3000.png";
  const TOutcome outcome = RunCli({"info", file}, -1, rlim_t{50} << 20);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, file + ": Out of memory\n");
}
