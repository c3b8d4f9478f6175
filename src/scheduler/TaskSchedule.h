#pragma once

#include <functional>

#include "project/clsTaskSetting.h"

namespace tarvix {

class ScriptList;

// When a task starts next, and whether it is due. Times are date serials of
// the local wall clock: a daily start at 02:30 on a day the clocks jump over
// 02:30 starts once, at the first beat after the jump, and on a day they pass
// 02:30 twice it starts once, at the first pass.
//
// Rules for values a task may carry from old files or hand edits: a day
// interval below 1 counts as 1; repeat intervals and window durations are
// whole minutes and may exceed a day; a start date still to come is the
// first start day itself.
namespace TaskSchedule {

bool isNever(double serial);

// Sets dateNextTime and dateNextEndTime for the current time.
void ComputeNextRun(clsTaskSetting& task, double now);

// Decides for a dated task (types 0 and 2) whether it is due now and
// advances its next start. True when it is due.
bool advance(clsTaskSetting& task, double now);

// Puts the task's procedure into its script and starts it in mode 1; the
// script is found by the exact file name of its list row on first use and
// kept. False when there is no such script or the start failed.
bool StartScript(clsTaskSetting& task, const ScriptList& scripts);

// advance() and, when due, StartScript(); onStartFailed is told of a start
// that failed, onStarted of one that succeeded.
void CheckTask(clsTaskSetting& task, double now, const ScriptList& scripts,
               const std::function<void(const clsTaskSetting&)>& onStartFailed,
               const std::function<void(const clsTaskSetting&)>& onStarted = {});

}  // namespace TaskSchedule

}  // namespace tarvix
