#pragma once
// When the shutdown timer fires. The target instant is fixed when the timer starts: the next
// moment, to the second, at or after the start whose time of day is the chosen time. The first
// tick at or after it fires, once; a tick that comes late (a busy machine, a suspended session)
// still fires instead of skipping the target and waiting a whole day.

#include <QDateTime>
#include <QTime>

namespace zelvik {

class TShutdownSchedule {
public:
  void Start(const QDateTime& now, const QTime& timeOfDay);
  void Stop() { running_ = false; }
  // True on the first tick at or after the target; the schedule then stops.
  bool Tick(const QDateTime& now);

  bool IsRunning() const { return running_; }
  const QDateTime& Target() const { return target_; }

private:
  bool running_ = false;
  QDateTime target_;
};

}  // namespace zelvik
