#pragma once
// Runs an outside program (an oracle such as djpeg, exiftool or ImageMagick) with an argument
// list, never through a shell, and collects what it writes.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pixtrel::testing {

struct TToolResult {
  std::string output;  // stdout, and stderr too when asked for
  int exitCode = -1;
};

// Runs Arguments[0] (searched on PATH) with the other arguments.
inline TToolResult RunToolWithStatus(const std::vector<std::string>& arguments, bool withStderr = false) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    if (withStderr) dup2(pipeEnds[1], 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[65536];
  ssize_t count;
  while ((count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) output.append(buffer, size_t(count));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// What the tool wrote to stdout ("" when it could not be run).
inline std::string RunTool(const std::vector<std::string>& arguments) { return RunToolWithStatus(arguments).output; }

}  // namespace pixtrel::testing
