/*
 * Writes a batch run's reports to stderr through raw write calls, so one report is never split by
 * another process's output. File names are escaped byte by byte before they are shown.
 * TBatchProgress counts finished files. On a terminal it redraws one bar line; otherwise it prints
 * a line per file to stdout.
 */
#include "cli/BatchProgress.h"

#include <unistd.h>

#include <cstdio>

#include "base/Utf8.h"

namespace pixtrel::cli {

namespace {

// write may take fewer bytes than asked, so the loop resumes at the remainder. An error or a
// zero-byte write drops the rest silently.
void WriteToStderr(const std::string& text) {
  // One write, so that lines of processes working at once do not mix.
  for (size_t written = 0; written < text.size();) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace

// The name is walked one UTF-8 sequence at a time. A length of 0, a control byte, DEL or a
// backslash is escaped and advances a single byte. For example, byte 0x1B shows as "\x1B" and "\"
// shows as "\\", so an escape in the shown name is never ambiguous.
std::string PrintableFileName(const std::string& name) {
  std::string shown;
  for (size_t i = 0; i < name.size();) {
    const size_t length = Utf8SequenceLength(name, i);
    const uint8_t byte = static_cast<uint8_t>(name[i]);
    if (length == 0 || byte < 0x20 || byte == 0x7F || byte == '\\') {
      char escaped[8];
      if (byte == '\n')
        shown += "\\n";
      else if (byte == '\\')
        shown += "\\\\";
      else
        shown.append(escaped, size_t(std::snprintf(escaped, sizeof escaped, "\\x%02X", byte)));
      ++i;
      continue;
    }
    shown.append(name, i, length);
    i += length;
  }
  return shown;
}

void ReportFailure(const std::string& input, const std::string& message) {
  const std::string shownName = PrintableFileName(input);
  // A "FILE: " prefix is dropped so the name is not shown twice.
  std::string shownMessage = message.starts_with(input + ": ") ? message.substr(input.size() + 2) : message;
  // The message may name the file again (or its output): one line, whatever the names hold.
  for (size_t at = 0; !input.empty() && (at = shownMessage.find(input, at)) != std::string::npos;
       at += shownName.size())
    shownMessage.replace(at, input.size(), shownName);
  // Newlines are escaped last, so a newline left in the message cannot break the report line.
  for (size_t at; (at = shownMessage.find('\n')) != std::string::npos;) shownMessage.replace(at, 1, "\\n");
  // On a terminal, "\r\033[K" clears the bar before the failure is printed.
  WriteToStderr(std::string(StderrIsTerminal() ? "\r\033[K" : "") + shownName + ": " + shownMessage + "\n");
}

TBatchProgress::TBatchProgress(size_t total)
    : total_(total), terminal_(StderrIsTerminal()), start_(std::chrono::steady_clock::now()) {}

void TBatchProgress::FileDone(const std::string& input, const std::string& result) {
  ++done_;
  // On a terminal, each file only redraws the bar.
  if (terminal_) return DrawBar();
  if (result.empty()) return;  // a failure has been reported on stderr
  const bool skipped = result.starts_with("skipped: ");
  std::printf("%s%s%s\n", PrintableFileName(input).c_str(), skipped ? ": " : " -> ",
              skipped ? result.c_str() : PrintableFileName(result).c_str());
  std::fflush(stdout);
}

void TBatchProgress::DrawBar() const {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double rate = seconds > 0 ? double(done_) / seconds : 0;
  // Time left is the files remaining divided by the rate. For example, 10 of 40 files in 20 s
  // gives 0.5 files/s and 60 s, shown as "1:00".
  const double left = rate > 0 ? double(total_ - done_) / rate : 0;
  // Integer division: 10 of 40 fills 7 of 30 marks, and a total of 0 fills the whole bar.
  const int filled = total_ == 0 ? 30 : int(30 * done_ / total_);
  char line[160];
  std::snprintf(line, sizeof line, "\r[%-30.*s] %zu/%zu files  %.1f files/s  %d:%02d left", filled,
                "##############################", done_, total_, rate, int(left) / 60, int(left) % 60);
  WriteToStderr(line);
}

void TBatchProgress::Finish(size_t converted, size_t failed, size_t skipped) {
  char line[120];
  // On a terminal, a leading newline ends the bar line before the summary.
  std::snprintf(line, sizeof line, "%s%zu converted, %zu failed, %zu skipped\n", terminal_ ? "\n" : "", converted,
                failed, skipped);
  WriteToStderr(line);
}

}  // namespace pixtrel::cli
