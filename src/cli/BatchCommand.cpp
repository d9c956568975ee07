// pixtrel-cli batch [--jobs N] [--output-dir DIR | --suffix S] [--format EXT] [--overwrite]
// [--keep-going] STEPS... -- FILES...: runs a chain of operations over many files. Each file is
// converted in a child process of its own, up to N at once: a crash, a leak or a runaway
// allocation in one file cannot touch the others, and memory stays flat over any number of
// files. Saves are atomic, so a failure, a full disk or Ctrl+C leaves no half file and no
// temporary file. Exit code 0 when every file was converted (or skipped because its output
// exists), 1 when one failed, 2 for a usage error, 130 after Ctrl+C.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "app/operations/catalogue/OperationCatalogue.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "cli/BatchArguments.h"
#include "cli/BatchFiles.h"
#include "cli/BatchProgress.h"
#include "cli/Commands.h"
#include "cli/OperationChain.h"
#include "image/LoaderRegistry.h"

namespace pixtrel::cli {

namespace {

// A child's exit codes.
constexpr int kConverted = 0;
constexpr int kFailed = 1;
constexpr int kDiskFull = 3;  // the output's device (or the file size limit) is full: stop

volatile std::sig_atomic_t interrupted = 0;

extern "C" void NoteInterrupt(int) { interrupted = 1; }

// Ctrl+C (and a polite kill) ends the run after the files being converted; waitpid returns
// EINTR so the loop sees it at once.
void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool IsDiskFull(const std::string& message) {
  for (const int error : {ENOSPC, EDQUOT, EFBIG})
    if (message.find(SystemErrorMessage(error)) != std::string::npos) return true;
  return false;
}

struct TChain {
  const std::vector<TApplyStep>& steps;
  std::vector<const TCommandRow*> rows;
  const TChainOptions& options;
};

// The child's work: one file, its failure written to stderr as one line.
[[noreturn]] void ConvertInChild(const TChain& chain, const TBatchFile& file, bool singleThreaded) {
  // The parent's handler would keep the child running after Ctrl+C: the save is atomic, so the
  // child may simply die. A file size limit answers EFBIG rather than killing the child.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  std::signal(SIGXFSZ, SIG_IGN);
  if (singleThreaded) SetParallelEnabled(false);
  std::string message;
  try {
    ApplyStepsToFile(chain.steps, chain.rows, chain.options, file.input, file.output);
    std::fflush(nullptr);
    _exit(kConverted);
  } catch (const Exception& e) {
    message = e.Message() + (e.Detail().empty() ? "" : " - " + e.Detail());
  } catch (const UsageError& e) {
    message = e.message;
  } catch (const std::bad_alloc&) {
    message = "Out of memory";
  } catch (const std::exception& e) {
    message = e.what();
  }
  ReportFailure(file.input, message);
  std::fflush(nullptr);
  _exit(IsDiskFull(message) ? kDiskFull : kFailed);
}

class TBatchRun {
public:
  TBatchRun(const TBatchArguments& arguments, TChain chain, std::vector<TBatchFile> files)
      : arguments_(arguments), chain_(std::move(chain)), files_(std::move(files)), progress_(files_.size()) {}

  int Run() {
    const int32_t jobs = arguments_.jobs > 0 ? arguments_.jobs : ProcessorCount();
    for (size_t next = 0; next < files_.size() || !running_.empty();) {
      while (!Stopping() && next < files_.size() && running_.size() < size_t(jobs)) Start(files_[next++], jobs > 1);
      if (running_.empty()) break;
      WaitForOne();
    }
    progress_.Finish(converted_, failed_, skipped_);
    if (diskFull_) std::fprintf(stderr, "pixtrel-cli batch: stopped: the disk is full\n");
    if (interrupted) {
      std::fprintf(stderr, "pixtrel-cli batch: interrupted\n");
      return 130;
    }
    return failed_ > 0 ? 1 : 0;
  }

private:
  bool Stopping() const { return interrupted || diskFull_ || (failed_ > 0 && !arguments_.keepGoing); }

  void Start(const TBatchFile& file, bool singleThreaded) {
    if (!file.problem.empty()) return Failed(file, file.problem);
    std::error_code error;
    if (!arguments_.overwrite && std::filesystem::exists(std::filesystem::symlink_status(file.output, error))) {
      ++skipped_;
      return progress_.FileDone(file.input, "skipped: " + file.output + " exists");
    }
    if (!arguments_.outputFolder.empty())
      std::filesystem::create_directories(std::filesystem::path(file.output).parent_path(), error);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return Failed(file, "cannot start a process - " + SystemErrorMessage(errno));
    if (child == 0) ConvertInChild(chain_, file, singleThreaded);
    running_.emplace(child, &file);
  }

  void WaitForOne() {
    int status = 0;
    const pid_t child = waitpid(-1, &status, 0);
    if (child < 0) return;  // EINTR: Ctrl+C; the loop stops starting files and waits again
    const auto found = running_.find(child);
    if (found == running_.end()) return;
    const TBatchFile& file = *found->second;
    running_.erase(found);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kConverted) {
      ++converted_;
      progress_.FileDone(file.input, file.output);
      return;
    }
    // A file cut short by Ctrl+C is neither converted nor failed: it left nothing behind.
    if (WIFSIGNALED(status) && interrupted) return;
    ++failed_;
    if (code == kDiskFull) diskFull_ = true;
    // A child killed by a signal has said nothing itself.
    if (WIFSIGNALED(status)) ReportFailure(file.input, "killed by signal " + std::to_string(WTERMSIG(status)));
    progress_.FileDone(file.input, {});
  }

  void Failed(const TBatchFile& file, const std::string& message) {
    ++failed_;
    ReportFailure(file.input, message);
    progress_.FileDone(file.input, {});
  }

  const TBatchArguments& arguments_;
  TChain chain_;
  const std::vector<TBatchFile> files_;
  TBatchProgress progress_;
  std::map<pid_t, const TBatchFile*> running_;
  size_t converted_ = 0, failed_ = 0, skipped_ = 0;
  bool diskFull_ = false;
};

}  // namespace

int BatchCommand(std::span<const std::string> args) {
  const TBatchArguments arguments = ParseBatchArguments(args);
  TChain chain{arguments.steps, FindOperations(arguments.steps), arguments.options};
  if (chain.rows.front()->route == TCommandRoute::MapTransform)
    throw UsageError{"batch runs image operations; a transform to a map runs with apply"};
  BitmapLoaders();
  CatchInterrupts();
  TBatchRun run(arguments, std::move(chain), CollectBatchFiles(arguments));
  return run.Run();
}

}  // namespace pixtrel::cli
