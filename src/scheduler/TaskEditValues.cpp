/*
 * Translates between the task editor's control values and a clsTaskSetting, in which dates are
 * whole-day serials and times are fractions of a day. enabling() derives the control states from
 * the type and the ticks, and firstInvalidBox checks only the boxes it turns on. of() goes the
 * other way: it first brings stored serials into the representable range, then splits them into
 * QDate and QTime values.
 */
#include "scheduler/TaskEditValues.h"

#include <algorithm>
#include <cmath>

#include "dispatch/DateSerial.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

// Converts between day fractions and minutes: 0.5 day is 720 minutes.
constexpr double kMinutesPerDay = 1440;
constexpr qint32 kMaxMinutes = 99999;  // a little more than 69 days
constexpr int kOutOfRangeText = 12021;

// A date that daySerial cannot place gives serial 0.
double dateSerialOf(const QDate& date) { return daySerial(date.year(), date.month(), date.day()).value_or(0); }

// Seconds are passed as 0, so only the picker's hour and minute count.
double timeSerialOf(const QTime& time) { return timeFraction(time.hour(), time.minute(), 0); }

// Values read from a file may lie outside the dates a serial can hold.
double validSerial(double serial) {
  // NaN or infinite values become 0; all others are held to the serial range.
  return std::isfinite(serial) ? std::clamp(serial, kMinDateSerial, kMaxDateSerial) : 0;
}

QDate dateOf(double serial) {
  // The floor drops the time of day, so 45000.75 gives the date of day 45000.
  const DateParts parts = datePartsOf(std::floor(validSerial(serial)));
  return QDate(parts.year, parts.month, parts.day);
}

QTime timeOf(double serial) {
  // Only the hour and minute parts are kept, so any seconds in a stored serial are dropped.
  const DateParts parts = datePartsOf(validSerial(serial));
  return QTime(parts.hour, parts.minute);
}

// Rounds to the nearest minute, so a fraction stored as 0.0069444 (9.99999 minutes) gives 10.
qint32 minutesOf(double serial) { return static_cast<qint32>(std::llround(serial * kMinutesPerDay)); }

}  // namespace

TaskEditValues::Enabling TaskEditValues::enabling() const {
  Enabling result;
  // Only Once and EveryNDays use dates and repetition; every other type leaves all the controls
  // off.
  const bool dated = type == clsTaskSetting::Once || type == clsTaskSetting::EveryNDays;
  result.startTimeAndDate = dated;
  result.endDateBox = type == clsTaskSetting::EveryNDays;
  result.endDatePicker = result.endDateBox && endDateTicked;
  result.everyDate = type == clsTaskSetting::EveryNDays;
  result.repeatBox = dated;
  result.repeatControls = dated && repeatTicked;
  // Duration and until-time exclude each other, and both need the repeat controls on.
  result.duration = result.repeatControls && untilDuration;
  result.untilTime = result.repeatControls && !untilDuration;
  return result;
}

TaskEditValues::Range TaskEditValues::rangeOf(NumberBox box) {
  switch (box) {
    case NumberBox::EveryDate: return {1, 9999};
    case NumberBox::EveryTime:
    case NumberBox::Duration: return {1, kMaxMinutes};
  }
  // Reached only for a value outside the enum, which then accepts just 1.
  return {1, 1};
}

std::optional<qint32> TaskEditValues::numberIn(const QString& text) {
  bool ok = false;
  // Trimming lets " 15 " through; text such as "1.5", "" or a number beyond qint32 fails the
  // parse.
  const qint32 number = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

const QString& TaskEditValues::textOf(NumberBox box) const {
  switch (box) {
    case NumberBox::EveryDate: return everyDate;
    case NumberBox::EveryTime: return everyTime;
    case NumberBox::Duration: return duration;
  }
  return everyDate;
}

TaskEditValues::Check TaskEditValues::check(NumberBox box, const QString& text) {
  const std::optional<qint32> number = numberIn(text);
  if (!number) return Check::NotANumber;
  const Range range = rangeOf(box);
  // Both bounds are inclusive: for minutes, 1 and 99999 pass, while 0 and 100000 do not.
  return *number < range.minimum || *number > range.maximum ? Check::OutOfRange : Check::Valid;
}

std::optional<TaskEditValues::NumberBox> TaskEditValues::firstInvalidBox() const {
  const Enabling enabled = enabling();
  // This order decides which box is reported when several are wrong.
  const std::pair<NumberBox, bool> boxes[] = {{NumberBox::EveryDate, enabled.everyDate},
                                              {NumberBox::EveryTime, enabled.repeatControls},
                                              {NumberBox::Duration, enabled.duration}};
  for (const auto& [box, on] : boxes) {
    if (on && check(box, textOf(box)) != Check::Valid) return box;
  }
  return std::nullopt;
}

QString TaskEditValues::outOfRangeMessage(NumberBox box) {
  const Range range = rangeOf(box);
  return LFormat(kOutOfRangeText, range.minimum, range.maximum);
}

clsTaskSetting TaskEditValues::GetSettingData() const {
  const Enabling enabled = enabling();
  clsTaskSetting task;
  task.strFileName = fileName;
  task.strStartup = startup;
  task.lType = type;
  task.dateScheduleStart = dateSerialOf(startDate);
  // Only EveryNDays has an end date, and left unticked it runs to 9999-12-31. Other types end on
  // their start date with the flag off.
  if (type == clsTaskSetting::EveryNDays) {
    task.bScheduleEnd = endDateTicked;
    task.dateScheduleEnd = endDateTicked ? dateSerialOf(endDate) : dateSerialOf(QDate(9999, 12, 31));
  } else {
    task.bScheduleEnd = false;
    task.dateScheduleEnd = task.dateScheduleStart;
  }
  // For types other than Once and EveryNDays, bRepeat and lRepeatTime stay as a new clsTaskSetting
  // holds them. Otherwise the minutes are kept even when repeat is unticked, and unreadable text
  // gives 0.
  if (enabled.repeatBox) {
    task.bRepeat = repeatTicked;
    task.lRepeatTime = numberIn(everyTime).value_or(0);
  }
  task.dateStartTime = timeSerialOf(startTime);
  // A duration is whole minutes from the start time and may pass midnight
  // or last longer than a day.
  task.dateEndTime = untilDuration ? task.dateStartTime + numberIn(duration).value_or(0) / kMinutesPerDay
                                   : timeSerialOf(untilTime);
  // Files and hand edits may hold less; a day interval below 1 counts as 1.
  task.lEveryDate = std::max(numberIn(everyDate).value_or(1), 1);
  return task;
}

TaskEditValues TaskEditValues::of(const clsTaskSetting& task) {
  TaskEditValues values;
  values.fileName = task.strFileName;
  values.startup = task.strStartup;
  values.type = task.lType;
  values.startTime = timeOf(task.dateStartTime);
  values.startDate = dateOf(task.dateScheduleStart);
  values.endDate = dateOf(task.dateScheduleEnd);
  values.endDateTicked = task.bScheduleEnd;
  // A stored interval below 1 is shown as 1.
  values.everyDate = QString::number(std::max(task.lEveryDate, 1));
  values.repeatTicked = task.bRepeat;
  // A non-positive stored interval keeps the default "10".
  if (task.lRepeatTime > 0) values.everyTime = QString::number(task.lRepeatTime);
  const qint32 windowMinutes = minutesOf(task.dateEndTime - task.dateStartTime);
  // For start 0.25 and end 1.5 the window is 1800 minutes, so Duration shows "1800". A window of
  // 1440 minutes or less, or an end before the start, stays under Time.
  if (windowMinutes > kMinutesPerDay) {
    values.untilDuration = true;
    values.duration = QString::number(windowMinutes);
  }
  // Set in both modes, so switching Until to Time shows the clock time at which the window ends.
  values.untilTime = timeOf(task.dateEndTime);
  return values;
}

}  // namespace tarvix
