#pragma once

#include <QObject>
#include <QTimer>

namespace tarvix {

class Project;
struct clsTaskSetting;

// Runs the project's task list: while running, a 100 ms beat checks every
// ticked dated task and starts those that are due; starting the scheduler
// starts the ticked "when the scheduler starts" tasks, stopping it the ticked
// "when the scheduler stops" tasks. While it runs the project refuses new
// scripts and the editing commands.
class TaskScheduler : public QObject {
  Q_OBJECT

 public:
  static constexpr int kBeatMs = 100;
  static constexpr int kEventsEveryMs = 1;

  explicit TaskScheduler(Project& project, QObject* parent = nullptr);

  bool isRunning() const { return timer_.isActive(); }
  // True when this call started the scheduler.
  bool StartScheduler();
  // True when this call stopped it.
  bool StopScheduler();
  // How many stop tasks the last StopScheduler started (failed starts count).
  qint32 StartedCount() const { return startedCount_; }
  // Starts or stops; the result is the shown state: on, and the start took.
  bool EnableScheduler(bool on);
  // One beat, as the timer runs it.
  void beat();

  // "[Task] "<file>" の起動に失敗しました．"
  static QString startFailedText(const clsTaskSetting& task);

 signals:
  void runningChanged(bool running);

 private:
  void setRunning(bool running);
  void logStartFailed(const clsTaskSetting& task);
  void logStarted(const clsTaskSetting& task);
  double now() const;

  Project& project_;
  QTimer timer_;
  qint32 startedCount_ = 0;
  bool inBeat_ = false;
};

}  // namespace tarvix
