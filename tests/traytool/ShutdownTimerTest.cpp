// The shutdown timer with a fake clock: it fires once when the target is reached, also when a
// tick skips the exact second, and Stop calls nothing.

#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include "ShutdownTimerWindow.h"
#include "support/RecordingSystemActions.h"

namespace zelvik {
namespace {

// A fixed day keeps every At() value on the same date, so the tomorrow case can use
// kDay.addDays(1).
const QDate kDay(2026, 3, 1);

QDateTime At(int hour, int minute, int second, int msec = 0) {
  return QDateTime(kDay, QTime(hour, minute, second, msec));
}

// now_ is declared before window_, so the clock lambda already has a value when the window is
// built; the picker test expects the window to start at that time, 11:00:00.
class ShutdownTimerTest : public ::testing::Test {
protected:
  // The clock is set before Start so Start sees the start moment. The window is shown first so the
  // test can see Start hide it.
  void StartAt(const QDateTime& start, const QTime& target) {
    now_ = start;
    window_.TimePicker()->setTime(target);
    window_.show();
    window_.Start();
  }
  // Moves the fake clock and calls Tick directly, so no real timer and no waiting are involved.
  void TickAt(const QDateTime& moment) {
    now_ = moment;
    window_.Tick();
  }
  // Counts only the PowerOff entries among the recorded system calls.
  int PowerOffs() const { return static_cast<int>(actions_.calls.count(QStringLiteral("PowerOff"))); }

  QDateTime now_ = At(11, 0, 0);
  test::TRecordingSystemActions actions_;
  TShutdownTimerWindow window_{actions_, [this] { return now_; }};
};

TEST_F(ShutdownTimerTest, PickerStartsAtTheCurrentTime) {
  EXPECT_EQ(window_.TimePicker()->time(), QTime(11, 0, 0));
  EXPECT_EQ(window_.StatusLabel()->text(), QStringLiteral("Отключен"));
  EXPECT_FALSE(window_.StopButton()->isEnabled());
}

TEST_F(ShutdownTimerTest, StartShowsTheStateAndHidesTheWindow) {
  StartAt(At(12, 0, 0, 300), QTime(12, 0, 5));
  EXPECT_EQ(window_.StatusLabel()->text(), QStringLiteral("Включен"));
  EXPECT_FALSE(window_.StartButton()->isEnabled());
  EXPECT_TRUE(window_.StopButton()->isEnabled());
  EXPECT_TRUE(window_.TimerTrayIcon()->isVisible());
  EXPECT_TRUE(window_.IsTicking());
  EXPECT_FALSE(window_.isVisible());
}

struct TickCase {
  const char* name;
  QTime target;
  std::vector<QDateTime> ticks;
  int firingTick;  // index of the tick that powers off, -1 for none
};

class ShutdownTickTest : public ShutdownTimerTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(ShutdownTickTest, FiresOnceOnTheFirstTickAtOrAfterTheTarget) {
  const TickCase& c = GetParam();
  StartAt(At(12, 0, 0, 300), c.target);
  for (size_t i = 0; i < c.ticks.size(); ++i) {
    TickAt(c.ticks[i]);
    const int expected = c.firingTick >= 0 && static_cast<int>(i) >= c.firingTick ? 1 : 0;
    EXPECT_EQ(PowerOffs(), expected) << "after tick " << i;
  }
  if (c.firingTick >= 0) {
    EXPECT_EQ(window_.StatusLabel()->text(), QStringLiteral("Отключен"));
    EXPECT_FALSE(window_.IsTicking());
  }
}

// LateTickSkipsTheSecond jumps from 12:00:02 to 12:00:04.900, past the target, and must still fire
// on that tick. With the picker at 12:00:00 and the start at 12:00:00.300, the first tick fires. A
// target earlier than the start, 11:59, belongs to the next day: 23:59:59 and next-day 11:58:59
// stay quiet, and next-day 11:59:00.200 fires.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShutdownTickTest,
    ::testing::Values(TickCase{"ExactSecond",
                               QTime(12, 0, 3),
                               {At(12, 0, 1, 300), At(12, 0, 2, 300), At(12, 0, 3, 300), At(12, 0, 4, 300)},
                               2},
                      TickCase{"LateTickSkipsTheSecond",
                               QTime(12, 0, 3),
                               {At(12, 0, 2, 300), At(12, 0, 4, 900), At(12, 0, 5, 900)},
                               1},
                      TickCase{"PickerAtTheCurrentTime", QTime(12, 0, 0), {At(12, 0, 1, 300), At(12, 0, 2, 300)}, 0},
                      TickCase{"EarlierTimeMeansTomorrow",
                               QTime(11, 59, 0),
                               {At(12, 0, 1, 300), At(23, 59, 59), QDateTime(kDay.addDays(1), QTime(11, 58, 59)),
                                QDateTime(kDay.addDays(1), QTime(11, 59, 0, 200))},
                               3}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+A selects the whole field before typing. The cases include an unseparated form and fields
// typed with single digits.
TEST_F(ShutdownTimerTest, TypingAWholeTimeSetsHourMinutesAndSeconds) {
  window_.show();
  QTimeEdit* picker = window_.TimePicker();
  picker->setFocus();
  const std::pair<const char*, QTime> cases[] = {
      {"23:45:00", QTime(23, 45, 0)}, {"07:05:09", QTime(7, 5, 9)}, {"234501", QTime(23, 45, 1)},
      {"7:5:09", QTime(7, 5, 9)},     {"00:00:01", QTime(0, 0, 1)},
  };
  for (const auto& [typed, expected] : cases) {
    picker->setTime(QTime(11, 0, 0));
    QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);  // select all, then type over it
    QTest::keyClicks(picker, QString::fromLatin1(typed));
    EXPECT_EQ(picker->time(), expected) << typed << " gave " << picker->time().toString().toStdString();
  }

  // The typed time is the one the timer fires at.
  picker->setTime(QTime(11, 0, 0));
  QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(picker, QStringLiteral("23:45:00"));
  now_ = At(12, 0, 0);
  // Clicking the real button, rather than calling Start, checks that the typed time reaches the
  // timer. One second before the target gives nothing, and the target itself fires.
  QTest::mouseClick(window_.StartButton(), Qt::LeftButton);
  TickAt(At(23, 44, 59));
  EXPECT_EQ(PowerOffs(), 0);
  TickAt(At(23, 45, 0));
  EXPECT_EQ(PowerOffs(), 1);
}

// After Stop, a tick at the old target must record no system call of any kind.
TEST_F(ShutdownTimerTest, StopHidesTheIconShowsOffAndCallsNothing) {
  StartAt(At(12, 0, 0), QTime(12, 0, 10));
  window_.Stop();
  EXPECT_EQ(window_.StatusLabel()->text(), QStringLiteral("Отключен"));
  EXPECT_FALSE(window_.TimerTrayIcon()->isVisible());
  EXPECT_TRUE(window_.StartButton()->isEnabled());
  EXPECT_FALSE(window_.StopButton()->isEnabled());
  EXPECT_FALSE(window_.IsTicking());
  TickAt(At(12, 0, 10));
  EXPECT_TRUE(actions_.calls.isEmpty()) << actions_.calls.join(QLatin1Char(',')).toStdString();
}

TEST_F(ShutdownTimerTest, TrayIconClickShowsTheWindow) {
  StartAt(At(12, 0, 0), QTime(13, 0, 0));
  // Start hid the window, so a Trigger activation of the tray icon must show it again.
  emit window_.TimerTrayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(window_.isVisible());
}

}  // namespace
}  // namespace zelvik
