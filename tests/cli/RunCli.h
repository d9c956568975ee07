#pragma once
// Runs the pixtrel-cli program of this build and collects its exit code, stdout and stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pixtrel::testing {

inline const std::string kCli = std::string(PIXTREL_BIN_DIR) + "/pixtrel-cli";
struct TRun {
  int exitCode = -1;
  std::string out, err;
};

inline std::string Slurp(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// Runs pixtrel-cli with an argument list (no shell); stderr goes to a temporary file so that
// neither pipe can fill up. InChild (when given) runs in the child before the program starts
// (a resource limit, a process group); Started (when given) receives the child's id while it runs.
inline TRun RunCli(const std::vector<std::string>& args, const std::function<void()>& inChild,
                   const std::function<void(pid_t)>& started = {}) {
  int outPipe[2];
  EXPECT_EQ(pipe(outPipe), 0);
  FILE* errFile = tmpfile();
  const pid_t child = fork();
  if (child == 0) {
    dup2(outPipe[1], 1);
    dup2(fileno(errFile), 2);
    close(outPipe[0]);
    std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (inChild) inChild();
    execv(kCli.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  if (started) started(child);
  TRun run;
  run.out = Slurp(outPipe[0]);
  close(outPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  rewind(errFile);
  run.err = Slurp(fileno(errFile));
  fclose(errFile);
  return run;
}

inline TRun RunCli(const std::vector<std::string>& args) { return RunCli(args, {}); }

}  // namespace pixtrel::testing
