/*
 * Tests the value model behind the task editor: which controls each task type and tick enables,
 * how the three number boxes judge their text, which bad box is reported first, and how values
 * turn into a stored task record and back. The values() helper builds a baseline with a 23:00
 * start and a 02:00 until time, so any repeat window crosses midnight. Conversions are checked as
 * round trips. GetSettingData builds the record, TaskSchedule::ComputeNextRun computes its end,
 * and of() reads it back, so the record and the computed end must agree.
 */
#include <gtest/gtest.h>

#include "dispatch/DateSerial.h"
#include "lang/modLocale.h"
#include "scheduler/TaskEditValues.h"
#include "scheduler/TaskSchedule.h"

namespace tarvix {
namespace {

using NumberBox = TaskEditValues::NumberBox;
using Check = TaskEditValues::Check;

// Day serial of the start date used in values(). One day adds one, so kMarch1 + 9 is the end date
// set there.
constexpr double kMarch1 = 46082;  // 2026-03-01

// The end date is nine days after the start, and the until time falls on the next day after the
// start time.
TaskEditValues values(qint32 type) {
  TaskEditValues v;
  v.fileName = QStringLiteral("a.vbs");
  v.type = type;
  v.startTime = QTime(23, 0);
  v.startDate = QDate(2026, 3, 1);
  v.endDate = QDate(2026, 3, 10);
  v.untilTime = QTime(2, 0);
  return v;
}

TEST(TaskEditValues, EnablingFollowsTypeAndTicks) {
  struct Case {
    qint32 type;
    bool endDate, repeat, duration;
    // start, endBox, endPicker, everyDate, repeatBox, repeatControls, duration box, until-time picker
    std::array<bool, 8> on;
  };
  // On a Once task the end-date tick enables nothing. Both scheduler-event types disable every
  // control whatever the ticks. Under repeat, the duration box and the until-time picker are never
  // on together.
  const Case cases[] = {
      {clsTaskSetting::Once, true, false, false, {1, 0, 0, 0, 1, 0, 0, 0}},
      {clsTaskSetting::Once, false, true, false, {1, 0, 0, 0, 1, 1, 0, 1}},
      {clsTaskSetting::Once, false, true, true, {1, 0, 0, 0, 1, 1, 1, 0}},
      {clsTaskSetting::AtSchedulerStart, true, true, true, {0, 0, 0, 0, 0, 0, 0, 0}},
      {clsTaskSetting::EveryNDays, false, false, false, {1, 1, 0, 1, 1, 0, 0, 0}},
      {clsTaskSetting::EveryNDays, true, true, false, {1, 1, 1, 1, 1, 1, 0, 1}},
      {clsTaskSetting::AtSchedulerStop, true, true, false, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TaskEditValues v = values(c.type);
    v.endDateTicked = c.endDate;
    v.repeatTicked = c.repeat;
    v.untilDuration = c.duration;
    const auto e = v.enabling();
    // The flags are gathered in the same order as Case::on, so a single comparison reports the
    // whole row.
    const std::array<bool, 8> got = {e.startTimeAndDate, e.endDateBox, e.endDatePicker, e.everyDate,
                                     e.repeatBox, e.repeatControls, e.duration, e.untilTime};
    EXPECT_EQ(got, c.on) << "type " << c.type << " end " << c.endDate << " repeat " << c.repeat << " duration "
                         << c.duration;
  }
}

TEST(TaskEditValues, NumberBoxesTakeWholeNumbersInTheirRange) {
  // The locale is set up first because the range message is compared with LFormat text.
  InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
  const struct {
    NumberBox box;
    QString text;
    Check expected;
  } cases[] = {{NumberBox::EveryDate, "1", Check::Valid},         {NumberBox::EveryDate, "0", Check::OutOfRange},
               {NumberBox::EveryDate, "-3", Check::OutOfRange},   {NumberBox::EveryDate, "abc", Check::NotANumber},
               {NumberBox::EveryDate, "", Check::NotANumber},     {NumberBox::EveryDate, "1.5", Check::NotANumber},
               {NumberBox::EveryTime, " 30 ", Check::Valid},      {NumberBox::EveryTime, "0", Check::OutOfRange},
               {NumberBox::EveryTime, "2000", Check::Valid},      {NumberBox::Duration, "99999", Check::Valid},
               {NumberBox::Duration, "100000", Check::OutOfRange}};
  // Text must be a whole number: empty and fractional text fail, and surrounding spaces are
  // accepted. Each box has its own range: every-date rejects 0 and negatives, every-time takes
  // 2000, and duration takes 99999 but not 100000.
  for (const auto& c : cases) EXPECT_EQ(TaskEditValues::check(c.box, c.text), c.expected) << c.text.toStdString();
  // The every-date message is formatted with its bounds, 1 and 9999.
  EXPECT_EQ(TaskEditValues::outOfRangeMessage(NumberBox::EveryDate), LFormat(12021, 1, 9999));
}

TEST(TaskEditValues, OnlyEnabledBoxesAreChecked) {
  TaskEditValues v = values(clsTaskSetting::Once);
  v.everyDate = QStringLiteral("0");  // disabled for a once task
  v.duration = QStringLiteral("x");   // disabled: Time chosen
  v.repeatTicked = true;
  // With repeat ticked and Time chosen, the duration box is off, and a Once task keeps every-date
  // off, so neither bad text counts.
  EXPECT_EQ(v.firstInvalidBox(), std::nullopt);
  v.untilDuration = true;
  // Choosing a duration enables its box, so its text "x" is now reported.
  EXPECT_EQ(v.firstInvalidBox(), NumberBox::Duration);
  v.type = clsTaskSetting::EveryNDays;
  // When both boxes are enabled and bad, every-date is reported before duration.
  EXPECT_EQ(v.firstInvalidBox(), NumberBox::EveryDate);
}

TEST(TaskEditValues, RecordOfEachType) {
  TaskEditValues everyN = values(clsTaskSetting::EveryNDays);
  everyN.everyDate = QStringLiteral("5");
  // Unticked, the end date is stored as the far serial of daySerial(9999, 12, 31), and the startup
  // defaults to Main.
  clsTaskSetting t = everyN.GetSettingData();
  EXPECT_EQ(t.strStartup, QStringLiteral("Main"));
  EXPECT_EQ(t.dateScheduleStart, kMarch1);
  EXPECT_FALSE(t.bScheduleEnd);
  EXPECT_EQ(t.dateScheduleEnd, *daySerial(9999, 12, 31));
  EXPECT_EQ(t.lEveryDate, 5);
  EXPECT_DOUBLE_EQ(t.dateStartTime, 23.0 / 24);
  EXPECT_FALSE(t.bRepeat);
  EXPECT_EQ(t.lRepeatTime, 10) << "the box is enabled, its tick is off";

  everyN.endDateTicked = true;
  t = everyN.GetSettingData();
  EXPECT_TRUE(t.bScheduleEnd);
  // Once ticked, the end is the picker's date, nine days after the start.
  EXPECT_EQ(t.dateScheduleEnd, kMarch1 + 9);

  TaskEditValues start = values(clsTaskSetting::AtSchedulerStart);
  start.endDateTicked = start.repeatTicked = true;
  // A scheduler-start record drops the end and the repeat even when they are ticked: the end
  // equals the start, and the repeat minutes become 0.
  t = start.GetSettingData();
  EXPECT_EQ(t.dateScheduleEnd, t.dateScheduleStart);
  EXPECT_FALSE(t.bScheduleEnd);
  EXPECT_FALSE(t.bRepeat);
  EXPECT_EQ(t.lRepeatTime, 0);
}

TEST(TaskEditValues, DurationWindowsCrossMidnightAndMayExceedADay) {
  TaskEditValues v = values(clsTaskSetting::Once);
  v.repeatTicked = true;
  v.untilDuration = true;
  v.duration = QStringLiteral("90");
  // 90 minutes from the 23:00 start ends at 00:30 on the following day.
  clsTaskSetting t = v.GetSettingData();
  TaskSchedule::ComputeNextRun(t, kMarch1);
  EXPECT_EQ(formatDate(t.dateNextEndTime), QStringLiteral("2026/03/02 00:30:00"));

  // Reopened, the window comes back as its end time.
  TaskEditValues shown = TaskEditValues::of(t);
  // A window shorter than a day comes back as a clock end time, and recomputing it gives the same
  // end.
  EXPECT_FALSE(shown.untilDuration);
  EXPECT_EQ(shown.untilTime, QTime(0, 30));
  clsTaskSetting again = shown.GetSettingData();
  TaskSchedule::ComputeNextRun(again, kMarch1);
  EXPECT_DOUBLE_EQ(again.dateNextEndTime, t.dateNextEndTime);

  // 25 hours cannot be an end time; it comes back as a duration.
  v.duration = QStringLiteral("1500");
  t = v.GetSettingData();
  TaskSchedule::ComputeNextRun(t, kMarch1);
  // 1500 minutes is 25 hours, so 23:00 plus 25 hours is midnight two days later, and the text at
  // midnight has no time part.
  EXPECT_EQ(formatDate(t.dateNextEndTime), QStringLiteral("2026/03/03"));
  shown = TaskEditValues::of(t);
  // Such a window cannot be a clock time, so it comes back as the unchanged duration text.
  EXPECT_TRUE(shown.untilDuration);
  EXPECT_EQ(shown.duration, QStringLiteral("1500"));
}

TEST(TaskEditValues, ShowingARecordRepairsValuesTheEditorRefuses) {
  clsTaskSetting stored;
  stored.lType = clsTaskSetting::EveryNDays;
  stored.lEveryDate = 0;
  stored.lRepeatTime = 0;
  stored.dateScheduleStart = kMarch1;
  stored.dateScheduleEnd = clsTaskSetting::kNeverDate;
  // A stored interval of 0 comes back as 1, repeat minutes of 0 come back as 10, and the never end
  // date comes back as the last day of 9999. The shown values then pass every box check.
  const TaskEditValues shown = TaskEditValues::of(stored);
  EXPECT_EQ(shown.everyDate, QStringLiteral("1"));
  EXPECT_EQ(shown.everyTime, QStringLiteral("10"));
  EXPECT_EQ(shown.endDate, QDate(9999, 12, 31));
  EXPECT_EQ(shown.firstInvalidBox(), std::nullopt);
}

}  // namespace
}  // namespace tarvix
