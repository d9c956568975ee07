#pragma once
// Progress of work done in steps (usually rows) by several threads at once. Every finished step
// is counted; the thread that completes the next whole percent reports it through
// ProgressUpdate, so each percentage is reported once (threads may deliver neighbours out of
// order). A
// preview's receiver ends an aborted computation inside such a report, which makes every
// filter that counts its rows here stop within about a percent of its work.
#include <atomic>
#include <cstdint>

#include "image/ProgressUpdate.h"

namespace pixtrel {

class TRowProgress {
public:
  // TotalSteps (at least 1 counts) map onto the percentages FirstPercent ... LastPercent. The
  // receiver is the creating thread's current one: the pool threads that complete steps have
  // routes of their own, and the counter lives no longer than the computation that reports.
  explicit TRowProgress(int64_t totalSteps, int32_t firstPercent = 0, int32_t lastPercent = 100);

  // Counts one finished step; reports when the percentage has changed. May raise what the
  // installed receiver raises (the silent abort of a preview).
  void StepDone();

private:
  int32_t PercentAfter(int64_t steps) const;

  int64_t totalSteps_;
  int32_t firstPercent_;
  int32_t lastPercent_;
  std::atomic<int64_t> stepsDone_{0};
  TProgressReceiver* receiver_;
};

}  // namespace pixtrel
