#pragma once
// The progress line of a long run that the user watches in a dialog: the percentage done, then
// from 5 % on the estimated time left, and at the end how long the run took.
#include <cstdint>
#include <string>

namespace pixtrel {

// "m:ss", or "h:mm:ss" from one hour on (whole seconds, rounded down).
std::string DurationText(double seconds);
// "37%" below 5 %, else "37%      ETA: 0:12" (the time left at the rate so far).
std::string RunProgressText(int64_t done, int64_t total, double elapsedSeconds);
// "Done  (0:42)".
std::string RunDoneText(double elapsedSeconds);

}  // namespace pixtrel
