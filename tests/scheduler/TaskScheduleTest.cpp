/*
 * Tests the scheduling functions on task records. ComputeNextRun fills the next start and the end
 * of its repeat window from a given moment. advance, called on each beat, decides whether the task
 * starts now and moves its next start on. Times are day serials with the time of day as the
 * fraction, built by at() and clockTime(). text() prints a serial, or "never", so failures read as
 * times. A fixture sets TZ to a zone with daylight saving to check that a daily task starts
 * exactly once on each clock-change day.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "dispatch/DateSerial.h"
#include "project/ProjectValueText.h"
#include "scheduler/TaskSchedule.h"

namespace tarvix {
namespace {

using TaskSchedule::advance;
using TaskSchedule::ComputeNextRun;
using TaskSchedule::isNever;

// Builds the serial of a local date and time. Milliseconds become a fraction of the 86400000 ms in
// a day.
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return combineDateTime(*daySerial(y, mo, d), timeFraction(h, mi, s) + ms / 86400000.0);
}
// Returns a time of day alone, as a fraction of a day.
double clockTime(int h, int mi) { return timeFraction(h, mi, 0); }

std::string text(double serial) { return isNever(serial) ? "never" : DateTimeText(serial).toStdString(); }

// bScheduleEnd is ticked only when an end day is given.
clsTaskSetting everyNDays(int n, double startDay, double startTime, double endDay = clsTaskSetting::kNeverDate) {
  clsTaskSetting task;
  task.lType = clsTaskSetting::EveryNDays;
  task.lEveryDate = n;
  task.dateScheduleStart = startDay;
  task.dateScheduleEnd = endDay;
  task.bScheduleEnd = endDay != clsTaskSetting::kNeverDate;
  task.dateStartTime = startTime;
  return task;
}

// Builds a Once task on a single day: start and end day are equal, and an optional repeat window
// ends at endTime, every everyMinutes.
clsTaskSetting once(double day, double startTime, bool repeat = false, double endTime = 0, int everyMinutes = 0) {
  clsTaskSetting task;
  task.lType = clsTaskSetting::Once;
  task.dateScheduleStart = task.dateScheduleEnd = day;
  task.dateStartTime = startTime;
  task.bRepeat = repeat;
  task.dateEndTime = endTime;
  task.lRepeatTime = everyMinutes;
  return task;
}

TEST(TaskSchedule, NextRunCases) {
  const double march1 = at(2026, 3, 1);
  const struct {
    const char* name;
    clsTaskSetting task;
    double now;
    double next;
    double end;
  } cases[] = {
      {"every 5 days, before today's start", everyNDays(5, march1, clockTime(9, 0)), at(2026, 3, 6, 8, 0),
       at(2026, 3, 6, 9, 0), clsTaskSetting::kNeverDate},
      {"every 5 days, after today's start", everyNDays(5, march1, clockTime(9, 0)), at(2026, 3, 6, 10, 0),
       at(2026, 3, 11, 9, 0), clsTaskSetting::kNeverDate},
      {"every 5 days, past its end date", everyNDays(5, march1, clockTime(9, 0), at(2026, 3, 10)),
       at(2026, 3, 6, 10, 0), clsTaskSetting::kNeverDate, clsTaskSetting::kNeverDate},
      {"start time equal to now counts today", everyNDays(1, march1, clockTime(9, 0)), at(2026, 3, 6, 9, 0, 0, 400),
       at(2026, 3, 6, 9, 0), clsTaskSetting::kNeverDate},
      {"start date still to come starts on it", everyNDays(3, at(2026, 3, 9), clockTime(9, 0)),
       at(2026, 3, 6, 10, 0), at(2026, 3, 9, 9, 0), clsTaskSetting::kNeverDate},
      {"day interval below 1 counts as 1", everyNDays(0, march1, clockTime(9, 0)), at(2026, 3, 6, 10, 0),
       at(2026, 3, 7, 9, 0), clsTaskSetting::kNeverDate},
      {"daily task ends on its end date", everyNDays(1, march1, clockTime(9, 0), at(2026, 3, 6)),
       at(2026, 3, 6, 8, 0), at(2026, 3, 6, 9, 0), clsTaskSetting::kNeverDate},
      {"repeat 22:00 to 02:00 ends the next day", once(march1, clockTime(22, 0), true, clockTime(2, 0), 30),
       at(2026, 3, 1, 12, 0), at(2026, 3, 1, 22, 0), at(2026, 3, 2, 2, 0)},
      {"90 minutes from 23:00 ends at 00:30", once(march1, clockTime(23, 0), true, clockTime(23, 0) + clockTime(1, 30), 30),
       at(2026, 3, 1, 12, 0), at(2026, 3, 1, 23, 0), at(2026, 3, 2, 0, 30)},
      {"equal times give 24 hours", once(march1, clockTime(8, 0), true, clockTime(8, 0), 60), at(2026, 3, 1),
       at(2026, 3, 1, 8, 0), at(2026, 3, 2, 8, 0)},
      {"a window over a day", once(march1, clockTime(8, 0), true, clockTime(8, 0) + 1.5, 60), at(2026, 3, 1),
       at(2026, 3, 1, 8, 0), at(2026, 3, 2, 20, 0)},
  };
  // A start already passed today moves to the next interval day; a day past the end date gives
  // never. A start equal to now within the same second still counts today, so 09:00:00.400 gives
  // 09:00. An interval of 0 acts as 1. A window end earlier than or equal to its start lies on the
  // next day, and an end 1.5 days on gives 20:00 the next day.
  for (const auto& c : cases) {
    clsTaskSetting task = c.task;
    ComputeNextRun(task, c.now);
    EXPECT_EQ(text(task.dateNextTime), text(c.next)) << c.name;
    EXPECT_EQ(text(task.dateNextEndTime), text(c.end)) << c.name;
  }
}

TEST(TaskSchedule, RepeatsCountFromTheActualStartAndStayInTheWindow) {
  clsTaskSetting task = once(at(2026, 3, 1), clockTime(10, 0), true, clockTime(11, 0), 30);
  // The first start is 10:00, the window ends at 11:00, and it repeats every 30 minutes.
  ComputeNextRun(task, at(2026, 3, 1, 9, 0));
  // One second early gives no start.
  EXPECT_FALSE(advance(task, at(2026, 3, 1, 9, 59, 59)));
  // Started 400 ms late, the next repeat counts from the actual start, so it is 10:30:00.400.
  EXPECT_TRUE(advance(task, at(2026, 3, 1, 10, 0, 0, 400)));
  EXPECT_NEAR(task.dateNextTime, at(2026, 3, 1, 10, 30, 0, 400), 1e-9);
  // 10:30:00 is before that next start, so nothing starts. 10:30:01 starts the task and moves the
  // next start to 11:00:01.
  EXPECT_FALSE(advance(task, at(2026, 3, 1, 10, 30)));
  EXPECT_TRUE(advance(task, at(2026, 3, 1, 10, 30, 1)));
  EXPECT_FALSE(advance(task, at(2026, 3, 1, 11, 0, 1)));  // the next start 11:00:01 lies past the window's end
  // A day later nothing starts either.
  EXPECT_FALSE(advance(task, at(2026, 3, 2, 11, 0, 1)));
}

TEST(TaskSchedule, OnceWithoutRepeatCatchesUpAndEveryNDaysDoesNot) {
  clsTaskSetting late = once(at(2026, 3, 1), clockTime(9, 0));
  ComputeNextRun(late, at(2026, 3, 3, 12, 0));
  EXPECT_TRUE(advance(late, at(2026, 3, 3, 12, 0)));  // two days late, it still starts once
  // Without repeat, a Once task's next start becomes never after its one run.
  EXPECT_TRUE(isNever(late.dateNextTime));
  EXPECT_FALSE(advance(late, at(2026, 3, 3, 12, 1)));

  clsTaskSetting daily = everyNDays(1, at(2026, 3, 1), clockTime(9, 0));
  daily.bRepeat = true;
  daily.dateEndTime = clockTime(17, 0);
  daily.lRepeatTime = 60;
  ComputeNextRun(daily, at(2026, 3, 3, 12, 0));  // today's window is open, but the start has passed
  EXPECT_EQ(text(daily.dateNextTime), text(at(2026, 3, 4, 9, 0)));
}

TEST(TaskSchedule, DailyTaskStartsOnceWhenTheBeatComesWithinItsStartSecond) {
  clsTaskSetting daily = everyNDays(1, at(2026, 3, 1), clockTime(9, 0));
  ComputeNextRun(daily, at(2026, 3, 3, 8, 0));
  // A beat 50 ms into the start second starts the task. A second beat 150 ms in does not start it
  // again, as the next start is already a day later.
  EXPECT_TRUE(advance(daily, at(2026, 3, 3, 9, 0, 0, 50)));
  EXPECT_FALSE(advance(daily, at(2026, 3, 3, 9, 0, 0, 150)));
  EXPECT_EQ(text(daily.dateNextTime), text(at(2026, 3, 4, 9, 0)));
}

// Local wall-clock time across the changes of daylight-saving time.
class DaylightSaving : public ::testing::Test {
 protected:
  // tzset makes later local-time conversions in this process use the new TZ. The old value is
  // saved so it can be restored.
  void SetUp() override {
    previous_ = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
  }
  void TearDown() override {
    // An empty saved value is restored as unset.
    if (previous_.isEmpty())
      qunsetenv("TZ");
    else
      qputenv("TZ", previous_);
    tzset();
  }
  // The local wall clock at a UTC moment.
  static double localAt(int y, int mo, int d, int h, int mi) {
    // Converting a UTC moment to local time lets a walk over UTC minutes meet the skipped or
    // repeated local hour.
    const QDateTime utc(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
    return serialFromDateTime(utc.toLocalTime());
  }

 private:
  QByteArray previous_;
};

TEST_F(DaylightSaving, DailyTaskStartsOnceOnBothChangeDays) {
  for (const auto& [month, day] : {std::pair{3, 29}, std::pair{10, 25}}) {  // 2026: clocks forward, then back
    clsTaskSetting task = everyNDays(1, at(2026, 1, 1), clockTime(2, 30));
    // The next start is computed from noon local time on the day before the change.
    ComputeNextRun(task, localAt(2026, month, day - 1, 12, 0));
    int starts = 0;
    // The walk covers 24 hours of UTC minutes from 22:00 UTC on the day before, each converted to
    // local time.
    const QDateTime from(QDate(2026, month, day - 1), QTime(22, 0), QTimeZone::utc());
    for (int minute = 0; minute < 24 * 60; ++minute) {
      const double now = serialFromDateTime(from.addSecs(60 * minute).toLocalTime());
      // Only beats on the change day are counted. Local 02:30 is skipped on one of these days and
      // occurs twice on the other, yet each day must give exactly one start.
      if (std::floor(now) == at(2026, month, day) && advance(task, now)) ++starts;
    }
    EXPECT_EQ(starts, 1) << month << "/" << day;
    // Afterwards the next start is 02:30 on the following day.
    EXPECT_EQ(text(task.dateNextTime), text(at(2026, month, day + 1, 2, 30))) << month << "/" << day;
  }
}

}  // namespace
}  // namespace tarvix
