/*
 * Maps a step count shared by several threads onto the span FirstPercent..LastPercent and reports
 * each change of the percentage to the receiver taken at construction.
 */
#include "image/RowProgress.h"

#include <algorithm>

#include "image/ProgressUpdate.h"

namespace pixtrel {

TRowProgress::TRowProgress(int64_t totalSteps, int32_t firstPercent, int32_t lastPercent)
    : totalSteps_(std::max<int64_t>(1, totalSteps)),
      firstPercent_(firstPercent),
      lastPercent_(lastPercent),
      receiver_(CurrentProgressReceiver()) {}

int32_t TRowProgress::PercentAfter(int64_t steps) const {
  const int64_t span = static_cast<int64_t>(lastPercent_) - firstPercent_;
  // Steps past the total count as the total. Example: 200 steps over 0..100 give 100 * 3 / 200 = 1
  // after step 3, the same as after step 2.
  return static_cast<int32_t>(firstPercent_ + span * std::min(steps, totalSteps_) / totalSteps_);
}

void TRowProgress::StepDone() {
  const int64_t steps = stepsDone_.fetch_add(1, std::memory_order_relaxed) + 1;
  const int32_t percent = PercentAfter(steps);
  // Only the step that moves the percentage reports it, so each percentage is reported once.
  if (percent != PercentAfter(steps - 1) && receiver_ != nullptr) receiver_->ProgressUpdate(percent);
}

}  // namespace pixtrel
