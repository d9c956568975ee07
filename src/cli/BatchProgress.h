#pragma once
// What "pixtrel-cli batch" tells while it runs. On a terminal: a bar on stderr (files done, rate,
// time left). Elsewhere: one plain line per file on stdout ("IN -> OUT", "IN: skipped: ...").
// Failures go to stderr as "FILE: message", one line each, and the run ends with the summary
// "N converted, M failed, K skipped" on stderr. File names are shown with control characters
// and bytes that are not UTF-8 escaped (\n, \xNN), so every report stays one line.
#include <chrono>
#include <cstddef>
#include <string>

namespace pixtrel::cli {

// Name, as it is shown in reports.
std::string PrintableFileName(const std::string& name);

// "FILE: message" on stderr, in one write; a message that already starts with the file's name
// keeps it as its own start.
void ReportFailure(const std::string& input, const std::string& message);

class TBatchProgress {
public:
  explicit TBatchProgress(size_t total);
  // One file is done: converted to Result, or Result says why not (empty: it failed, and said so).
  void FileDone(const std::string& input, const std::string& result);
  void Finish(size_t converted, size_t failed, size_t skipped);

private:
  void DrawBar() const;

  size_t total_;
  size_t done_ = 0;
  bool terminal_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace pixtrel::cli
