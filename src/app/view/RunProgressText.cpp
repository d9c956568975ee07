/*
 * Formats the run's progress line from the integer percentage done. The time left is extrapolated
 * linearly from the elapsed time, and both estimates and the final duration go through
 * DurationText.
 */
#include "app/view/RunProgressText.h"

#include <cmath>
#include <cstdio>

namespace pixtrel {

namespace {

constexpr int64_t kFirstEstimatePercent = 5;

}  // namespace

std::string DurationText(double seconds) {
  // Negative and NaN inputs both come out as 0:00. Examples: 125 s gives 2:05, and 3725 s gives
  // 1:02:05.
  const auto whole = static_cast<int64_t>(std::floor(std::max(0.0, seconds)));
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
  return text;
}

std::string RunProgressText(int64_t done, int64_t total, double elapsedSeconds) {
  // A zero or negative total counts as finished. Integer division rounds down, so 99.9 % shows as
  // 99%.
  const int64_t percent = total > 0 ? done * 100 / total : 100;
  std::string text = std::to_string(percent) + "%";
  if (percent < kFirstEstimatePercent || done <= 0) return text;
  // Time left is elapsed time x remaining / done: 10 s for 25 of 100 gives 30 s, shown as 0:30.
  const double left = elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done);
  return text + "      ETA: " + DurationText(left);
}

std::string RunDoneText(double elapsedSeconds) { return "Done  (" + DurationText(elapsedSeconds) + ")"; }

}  // namespace pixtrel
