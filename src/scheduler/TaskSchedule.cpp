/*
 * Works out when each dated task next starts and whether it is due, using date serials whose whole
 * part is the day and whose fraction is the time of day. ComputeNextRun sets dateNextTime and
 * dateNextEndTime from the task's type. advance compares them with now, moves dateNextTime on
 * after a due start, and recomputes an every-N-days task whose window has passed. CheckTask runs
 * advance and then StartScript, which finds and starts the task's script, and reports the outcome
 * through the callbacks; onStartFailed is called unchecked, while onStarted may be empty.
 */
#include "scheduler/TaskSchedule.h"

#include <cmath>

#include "project/ScriptList.h"

namespace tarvix::TaskSchedule {

namespace {

// One second and one minute as fractions of a day.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kMinute = 1.0 / 1440.0;

double dayOf(double serial) { return std::floor(serial); }

// Time of day in whole seconds: a start time equal to now to the second
// still counts as not yet passed.
qint64 secondsOfDay(double serial) { return std::llround((serial - dayOf(serial)) / kSecond); }

// A negative count is taken as zero. For example, 15 gives 15/1440, about 0.0104 of a day.
double repeatInterval(const clsTaskSetting& task) { return std::max<qint32>(task.lRepeatTime, 0) * kMinute; }

// The end of the run window that opens at day + start time.
double windowEnd(const clsTaskSetting& task, double day) {
  // Without repeat there is no end, so the start stays due from its start time on.
  if (!task.bRepeat) return clsTaskSetting::kNeverDate;
  double end = day + task.dateEndTime;
  // An end at or before the start within the day closes on the next day. For example, day 45000
  // with start 23:00 and end 01:00 ends at 45001 plus 01:00. An end time already at a whole day or
  // more is kept as it is.
  if (secondsOfDay(task.dateStartTime) >= secondsOfDay(task.dateEndTime) && task.dateEndTime < 1) end += 1;
  return end;
}

// After a start, today's start is used up even when the beat came within the
// same second as the start time (or the clock passes it a second time).
void computeEveryNDays(clsTaskSetting& task, double now, bool justStarted) {
  const double interval = std::max<qint32>(task.lEveryDate, 1);
  const double today = dayOf(now);
  double day = dayOf(task.dateScheduleStart);
  // Moves to the first interval step on or after today. For example, start day 100, interval 3 and
  // today 105 give ceil(5/3)·3 = 6, so day 106.
  if (today > day) day += std::ceil((today - day) / interval) * interval;
  const qint64 current = secondsOfDay(now), start = secondsOfDay(task.dateStartTime);
  // The comparison is in whole seconds, so today's start moves one interval on only once it has
  // passed, or on the very second it was just used.
  if (day == today && (current > start || (justStarted && current >= start))) day += interval;
  // A day past the end date's day means there is no further start.
  if (day > dayOf(task.dateScheduleEnd)) {
    task.dateNextTime = clsTaskSetting::kNeverDate;
  } else {
    task.dateNextTime = day + task.dateStartTime;
  }
  task.dateNextEndTime = windowEnd(task, day);
}

}  // namespace

// Half a second of tolerance, so a stored serial that is rounded slightly below kNeverDate still
// counts as never.
bool isNever(double serial) { return serial >= clsTaskSetting::kNeverDate - kSecond / 2; }

void ComputeNextRun(clsTaskSetting& task, double now) {
  switch (task.lType) {
    // The start is set from the schedule start day whatever now is, so a past start is due at the
    // next advance while its window is open.
    case clsTaskSetting::Once: {
      const double day = dayOf(task.dateScheduleStart);
      task.dateNextTime = day + task.dateStartTime;
      task.dateNextEndTime = windowEnd(task, day);
      break;
    }
    case clsTaskSetting::EveryNDays:
      computeEveryNDays(task, now, false);
      break;
    // Any other type is due at once, with no end.
    default:
      task.dateNextTime = now;
      task.dateNextEndTime = clsTaskSetting::kNeverDate;
      break;
  }
}

bool advance(clsTaskSetting& task, double now) {
  if (isNever(task.dateNextTime)) return false;
  const bool inWindow = task.dateNextTime <= now && (isNever(task.dateNextEndTime) || now <= task.dateNextEndTime);
  if (inWindow) {
    // A repeat counts from now rather than from the last start, so missed beats do not pile up. An
    // interval of 0 makes the task due again on the next beat.
    if (task.bRepeat)
      task.dateNextTime = now + repeatInterval(task);
    else if (task.lType == clsTaskSetting::EveryNDays)
      computeEveryNDays(task, now, true);
    else
      task.dateNextTime = clsTaskSetting::kNeverDate;
    return true;
  }
  // A missed every-N-days window moves on to the next run day. Other types keep their values.
  if (task.lType == clsTaskSetting::EveryNDays && !isNever(task.dateNextEndTime) && now > task.dateNextEndTime) {
    ComputeNextRun(task, now);
  }
  return false;
}

bool StartScript(clsTaskSetting& task, const ScriptList& scripts) {
  try {
    // The script found is kept in the task, so later starts skip the lookup.
    if (!task.objIxoScr) task.objIxoScr = scripts.GetIxoScript(task.strFileName);
    if (!task.objIxoScr) return false;
    task.objIxoScr->setStartupProcedure(task.strStartup);
    task.objIxoScr->call(u"StartScript", CallKind::Method, {Variant(std::int32_t(1))});
    return true;
  } catch (...) {
    return false;
  }
}

void CheckTask(clsTaskSetting& task, double now, const ScriptList& scripts,
               const std::function<void(const clsTaskSetting&)>& onStartFailed,
               const std::function<void(const clsTaskSetting&)>& onStarted) {
  if (!advance(task, now)) return;
  if (!StartScript(task, scripts))
    onStartFailed(task);
  else if (onStarted)
    onStarted(task);
}

}  // namespace tarvix::TaskSchedule
