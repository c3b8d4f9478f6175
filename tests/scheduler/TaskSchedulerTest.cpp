/*
 * Tests TaskScheduler on a project with one script, t.vbs, whose Go sub prints once per run, under
 * a manual clock installed in SetUp and removed in TearDown. It covers tasks that run when the
 * scheduler starts or stops, including ones whose script is missing. It also covers repeat
 * windows, driven by setting the clock and calling beat() minute by minute, and checks that
 * reopening a project stops the scheduler. runs() counts completed runs as printed lines.
 */
#include "base/Clock.h"
#include "project/MessageLog.h"
#include "project/RunLog.h"
#include "scheduler/TaskScheduler.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class TaskSchedulerTest : public ProjectFixture {
 protected:
  void SetUp() override {
    // The manual clock replaces the real one, so the scheduler sees only the times the test sets.
    setClock(&clock);
    ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("t.vbs"), QStringLiteral("Sub Go\r\n Ext.Print Now\r\nEnd Sub\r\n")),
                                      {}, true, false, false, {}));
  }
  void TearDown() override { setClock(nullptr); }

  clsTaskSetting task(qint32 type, const QString& file, bool checked = true) {
    clsTaskSetting t;
    t.lType = type;
    t.strFileName = file;
    t.strStartup = QStringLiteral("Go");
    t.bChecked = checked;
    t.dateScheduleStart = t.dateScheduleEnd = 46082;  // 2026-03-01
    return t;
  }
  // Waits until the script's state is 0, then returns its number of printed lines, one per run.
  int runs() {
    engine::IxoScript& script = *project->scripts().GetRowScript(0);
    runUntil([&] { return script.scriptState() == 0; });
    return static_cast<int>(script.output().size());
  }

  ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
  TaskScheduler scheduler{*project};
};

TEST_F(TaskSchedulerTest, StartTaskWithAMissingScriptIsLoggedAndTheSchedulerRuns) {
  project->tasks = {task(clsTaskSetting::AtSchedulerStart, QStringLiteral("gone.vbs")),
                    task(clsTaskSetting::AtSchedulerStart, path("t.vbs"))};
  // The missing script is logged as a failed start first, but the scheduler still starts.
  EXPECT_TRUE(scheduler.EnableScheduler(true));
  EXPECT_TRUE(scheduler.isRunning());
  EXPECT_TRUE(project->schedulerRunning());
  QStringList lines = project->log().lines();
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0],
            QStringLiteral("[Task] \"gone.vbs\" \u306E\u8D77\u52D5\u306B\u5931\u6557\u3057\u307E\u3057\u305F\uFF0E"));
  // The start that worked is logged too, after the time "hh:mm:ss".
  for (QString& line : lines) line = line.mid(8);
  EXPECT_TRUE(lines.contains(RunLog::taskStarted(path("t.vbs"), QStringLiteral("Go")).mid(8)));
  EXPECT_EQ(runs(), 1);
  EXPECT_FALSE(scheduler.StartScheduler());  // already running
  // Adding a script is refused while the scheduler runs.
  EXPECT_FALSE(project->AddIxoScript(writeScript(QStringLiteral("new.vbs")), {}, true, false, false, {}));
}

TEST_F(TaskSchedulerTest, StopTasksCountEvenWhenTheirStartFails) {
  project->tasks = {task(clsTaskSetting::AtSchedulerStop, QStringLiteral("gone.vbs")),
                    task(clsTaskSetting::AtSchedulerStop, path("t.vbs")),
                    task(clsTaskSetting::AtSchedulerStop, path("t.vbs"), false)};
  // Stopping a scheduler that is not running returns false and counts no starts.
  EXPECT_FALSE(scheduler.StopScheduler());
  EXPECT_EQ(scheduler.StartedCount(), 0);
  ASSERT_TRUE(scheduler.StartScheduler());
  EXPECT_FALSE(scheduler.EnableScheduler(false));  // the shown state is off
  EXPECT_FALSE(scheduler.isRunning());
  // Stop tasks run on stop. The missing and the ticked task count, the unticked one does not,
  // which gives two, and only t.vbs actually runs.
  EXPECT_EQ(scheduler.StartedCount(), 2);
  EXPECT_EQ(runs(), 1);
  EXPECT_FALSE(scheduler.StopScheduler());
  // A second stop runs nothing and resets the count to 0.
  EXPECT_EQ(scheduler.StartedCount(), 0);
}

TEST_F(TaskSchedulerTest, RepeatingTaskStartsEveryIntervalInsideItsWindowOnly) {
  clsTaskSetting repeating = task(clsTaskSetting::Once, path("t.vbs"));
  repeating.dateStartTime = 10.0 / 24;
  repeating.bRepeat = true;
  repeating.dateEndTime = 11.0 / 24;
  repeating.lRepeatTime = 20;
  clsTaskSetting unticked = repeating;
  unticked.bChecked = false;
  project->tasks = {repeating, unticked};
  ASSERT_TRUE(scheduler.StartScheduler());
  QList<int> startsAt;
  // Walks the clock from 09:30 for three hours, one beat per minute.
  for (int minute = 0; minute < 180; ++minute) {
    clock.set(QDateTime(QDate(2026, 3, 1), QTime(9, 30)).addSecs(60 * minute));
    const int before = runs();
    scheduler.beat();
    if (runs() > before) startsAt << 570 + minute;  // minutes since midnight
  }
  // The starts are 10:00, 10:20, 10:40 and 11:00, so a start at the window's end still counts, and
  // the unticked copy adds none.
  EXPECT_EQ(startsAt, (QList<int>{600, 620, 640, 660}));
  scheduler.StopScheduler();
}

TEST_F(TaskSchedulerTest, OpeningAProjectStopsTheScheduler) {
  ASSERT_TRUE(scheduler.StartScheduler());
  const QString file = writeFile(QStringLiteral("p.ixp"), "[Properties]\r\nObjectCount=0\r\n[Version]\r\nAppVersion=1.2\r\n");
  project->setSchedulerRunning(false);  // as the main window's commands allow opening
  EXPECT_TRUE(project->CloseProject());
  EXPECT_TRUE(project->OpenProject(file));
  EXPECT_FALSE(scheduler.isRunning());
}

}  // namespace
}  // namespace tarvix::test
