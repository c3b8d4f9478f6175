/*
 * Runs the project's task list from a QTimer. StartScheduler sets next runs for the ticked tasks,
 * starts the ticked at-start tasks and starts the timer. Each timeout calls beat, which runs
 * CheckTask on the other ticked tasks. StopScheduler stops the timer and starts the ticked at-stop
 * tasks. setRunning keeps the timer, the project's running flag and runningChanged in step,
 * isRunning reads the timer, and start outcomes are written to the project's message log.
 */
#include "scheduler/TaskScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "base/Clock.h"
#include "base/PromptService.h"
#include "dispatch/DateSerial.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/RunLog.h"
#include "scheduler/TaskSchedule.h"

namespace tarvix {

TaskScheduler::TaskScheduler(Project& project, QObject* parent) : QObject(parent), project_(project) {
  timer_.setInterval(kBeatMs);
  connect(&timer_, &QTimer::timeout, this, &TaskScheduler::beat);
  // A stop asked for by the project goes through the same path as the user's stop.
  connect(&project_, &Project::schedulerStopRequested, this, [this] { EnableScheduler(false); });
}

QString TaskScheduler::startFailedText(const clsTaskSetting& task) {
  return QStringLiteral("[Task] \"") + task.strFileName +
         QStringLiteral("\" \u306E\u8D77\u52D5\u306B\u5931\u6557\u3057\u307E\u3057\u305F\uFF0E");
}

void TaskScheduler::logStartFailed(const clsTaskSetting& task) { project_.log().WriteMessage(startFailedText(task)); }

void TaskScheduler::logStarted(const clsTaskSetting& task) {
  project_.log().WriteMessage(RunLog::taskStarted(task.strFileName, task.strStartup));
}


// Local wall-clock time, to match the times of day the tasks hold.
double TaskScheduler::now() const { return serialFromDateTime(clock().now().toLocalTime()); }

void TaskScheduler::setRunning(bool running) {
  if (running)
    timer_.start();
  else
    timer_.stop();
  project_.setSchedulerRunning(running);
  emit runningChanged(running);
}

bool TaskScheduler::StartScheduler() {
  // A second start does nothing and keeps the computed runs.
  if (isRunning()) return false;
  try {
    const double current = now();
    // Every ticked task gets its next run from one shared now value before any at-start task runs.
    for (clsTaskSetting& task : project_.tasks) {
      if (task.bChecked) TaskSchedule::ComputeNextRun(task, current);
    }
    for (clsTaskSetting& task : project_.tasks) {
      if (!task.bChecked || task.lType != clsTaskSetting::AtSchedulerStart) continue;
      if (TaskSchedule::StartScript(task, project_.scripts()))
        logStarted(task);
      else
        logStartFailed(task);
    }
    setRunning(true);
    return true;
  } catch (const std::exception& error) {
    prompts().messageBox(QString::fromStdString(error.what()), MsgBox::OkOnly, applicationTitle());
    return false;
  }
}

bool TaskScheduler::StopScheduler() {
  // The count is reset even when nothing is stopped, so StartedCount reads 0 after a stop that did
  // nothing.
  startedCount_ = 0;
  if (!isRunning()) return false;
  // The timer stops first, so isRunning is already false while the stop tasks start.
  setRunning(false);
  for (clsTaskSetting& task : project_.tasks) {
    if (task.bChecked && task.lType == clsTaskSetting::AtSchedulerStop) {
      if (TaskSchedule::StartScript(task, project_.scripts())) logStarted(task);
      // Counted whether or not the start worked. A failed stop-task start is not logged here.
      ++startedCount_;
    }
  }
  return true;
}

bool TaskScheduler::EnableScheduler(bool on) {
  const bool done = on ? StartScheduler() : StopScheduler();
  // Any stop returns false, since the shown state is then off.
  return on && done;
}

void TaskScheduler::beat() {
  // processEvents inside the loop can deliver another timeout; that nested beat is skipped.
  if (inBeat_) return;
  inBeat_ = true;
  // Pending window events run between tasks, at most every millisecond so
  // that a long list costs little when nothing is due; the list may change
  // under the beat: it goes on with the next position.
  QElapsedTimer sinceEvents;
  sinceEvents.start();
  // The size and the running state are read at each step, so a stop or a list change during
  // processEvents takes effect at the next position.
  for (qsizetype i = 0; i < project_.tasks.size() && isRunning(); ++i) {
    clsTaskSetting& task = project_.tasks[i];
    if (task.bChecked && task.lType != clsTaskSetting::AtSchedulerStart &&
        task.lType != clsTaskSetting::AtSchedulerStop) {
      // now() is read for each task, so a slow start does not leave later tasks checked against an
      // old time.
      TaskSchedule::CheckTask(
          task, now(), project_.scripts(), [this](const clsTaskSetting& t) { logStartFailed(t); },
          [this](const clsTaskSetting& t) { logStarted(t); });
    }
    if (sinceEvents.elapsed() >= kEventsEveryMs) {
      QCoreApplication::processEvents();
      sinceEvents.restart();
    }
  }
  // Events are run once more, so a short list that never reached the 1 ms mark still lets pending
  // events through.
  QCoreApplication::processEvents();
  inBeat_ = false;
}

}  // namespace tarvix
