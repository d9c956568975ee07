/*
 * Computes and checks the shutdown instant: Start fixes the target once, and Tick compares each
 * clock reading against it until it fires.
 */
#include "ShutdownSchedule.h"

#include <QTimeZone>

namespace zelvik {

namespace {

QDateTime TruncatedToSecond(const QDateTime& moment) { return moment.addMSecs(-moment.time().msec()); }

QTime TruncatedToSecond(const QTime& time) { return QTime(time.hour(), time.minute(), time.second()); }

}  // namespace

void TShutdownSchedule::Start(const QDateTime& now, const QTime& timeOfDay) {
  const QDateTime startSecond = TruncatedToSecond(now);
  QDateTime target(startSecond.date(), TruncatedToSecond(timeOfDay), startSecond.timeZone());
  // Example: started at 22:30:15.4 for 07:00:00, today's 07:00 lies before 22:30:15, so the target
  // becomes tomorrow 07:00. A chosen time equal to the start second stays today and fires on the
  // first tick.
  if (target < startSecond) target = target.addDays(1);
  target_ = target;
  running_ = true;
}

bool TShutdownSchedule::Tick(const QDateTime& now) {
  if (!running_ || now < target_) return false;
  running_ = false;
  return true;
}

}  // namespace zelvik
