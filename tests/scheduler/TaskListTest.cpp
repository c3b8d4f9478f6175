/*
 * Tests the table model over a project's task list: button states, the row cap, copy and paste,
 * removal and moves, the tick column, column texts, and resets when the project replaces its
 * tasks. Each test acts through TaskList and then checks the model's cells, project->tasks and the
 * project's modified flag. Changes made straight to project->tasks show in the cells. A
 * TaskScheduler over the same project makes the list read-only while it runs.
 */
#include <QSignalSpy>

#include "lang/modLocale.h"
#include "scheduler/TaskList.h"
#include "scheduler/TaskScheduler.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class TaskListTest : public ProjectFixture {
 protected:
  // Adds a.vbs to the project. Tasks naming that file get their buttons enabled.
  void addScript() {
    ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("a.vbs")), {}, true, false, false, {}));
  }
  // The start time 9.5 / 24 of a day is 09:30.
  static clsTaskSetting task(const QString& file, qint32 type = clsTaskSetting::Once) {
    clsTaskSetting t;
    t.strFileName = file;
    t.strStartup = QStringLiteral("Main");
    t.lType = type;
    t.dateStartTime = 9.5 / 24;
    return t;
  }
  // Returns the display texts of one column, row by row.
  QStringList column(int column) const {
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row) texts << list.index(row, column).data().toString();
    return texts;
  }

  TaskList list{*project};
};

TEST_F(TaskListTest, ButtonsNeedANamedScriptARowAndAStoppedScheduler) {
  list.add(task(QStringLiteral("a.vbs")));
  // A task whose script is not in the project gets no buttons, not even Add.
  EXPECT_EQ(list.buttonStates(0), TaskList::ButtonStates{}) << "no script in the project";

  addScript();
  // Paste stays off until something has been copied.
  EXPECT_EQ(list.buttonStates(0), (TaskList::ButtonStates{.add = true, .edit = true, .copy = true, .paste = false,
                                                          .remove = true, .moveUp = true, .moveDown = true}));
  // Row -1 means no selection, which leaves only Add.
  EXPECT_EQ(list.buttonStates(-1), (TaskList::ButtonStates{.add = true}));
  list.copy(0);
  EXPECT_TRUE(list.buttonStates(0).paste);

  TaskScheduler scheduler(*project);
  ASSERT_TRUE(scheduler.StartScheduler());
  // A running scheduler turns every button off. Stopping it restores them.
  EXPECT_EQ(list.buttonStates(0), TaskList::ButtonStates{});
  scheduler.StopScheduler();
  EXPECT_TRUE(list.buttonStates(0).add);
}

TEST_F(TaskListTest, NoAddOrPasteFrom999Rows) {
  addScript();
  // The rows are appended straight to the project, so reload is needed for the model to see them.
  for (int i = 0; i < TaskList::kMaxTasks - 1; ++i) project->tasks.append(task(QStringLiteral("a.vbs")));
  list.reload();
  list.copy(0);
  EXPECT_TRUE(list.buttonStates(0).add);
  EXPECT_TRUE(list.buttonStates(0).paste);
  // Paste returns the new row, index 998, numbered 999 in the Index column. After that Add and
  // Paste go off, while Edit stays on.
  EXPECT_EQ(list.paste(), TaskList::kMaxTasks - 1);
  EXPECT_EQ(list.index(998, TaskList::Index).data().toString(), QStringLiteral("999"));
  EXPECT_FALSE(list.buttonStates(0).add);
  EXPECT_FALSE(list.buttonStates(0).paste);
  EXPECT_TRUE(list.buttonStates(0).edit);
}

TEST_F(TaskListTest, EachPasteAddsATickedCopyOfItsOwn) {
  clsTaskSetting original = task(QStringLiteral("a.vbs"));
  original.bChecked = false;
  list.add(original);
  // The row is unticked in the project and the modified flag is cleared, so the effect of paste on
  // both can be seen.
  project->tasks[0].bChecked = false;
  project->setModified(false);

  list.copy(0);
  // Changing the source after the copy does not reach the pasted rows, because the copy is taken
  // at copy time.
  project->tasks[0].strStartup = QStringLiteral("ChangedAfterCopy");
  // Each paste appends a row and returns its index.
  EXPECT_EQ(list.paste(), 1);
  EXPECT_EQ(list.paste(), 2);
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(column(TaskList::Startup), (QStringList{"ChangedAfterCopy", "Main", "Main"}));
  // Pasted rows are ticked even though the source was unticked.
  EXPECT_TRUE(project->tasks[1].bChecked);
  EXPECT_TRUE(project->tasks[2].bChecked);

  project->tasks[1].dateNextTime = 46000;
  EXPECT_NE(project->tasks[2].dateNextTime, 46000) << "pasted rows share no next-start state";
}

TEST_F(TaskListTest, DeleteRenumbersAndMovingSwapsWithoutMarkingModified) {
  for (const char* file : {"a.vbs", "b.vbs", "c.vbs", "d.vbs"}) list.add(task(QString::fromLatin1(file)));
  // Removing row 1 renumbers the Index column from 001.
  list.remove(1);
  EXPECT_EQ(column(TaskList::Index), (QStringList{"001", "002", "003"}));
  EXPECT_EQ(column(TaskList::FileName), (QStringList{"a.vbs", "c.vbs", "d.vbs"}));

  project->setModified(false);
  // Each move returns the row where the task ends up. At either edge nothing moves.
  EXPECT_EQ(list.moveUp(0), 0) << "the first row stays";
  EXPECT_EQ(list.moveDown(2), 2) << "the last row stays";
  EXPECT_EQ(column(TaskList::FileName), (QStringList{"a.vbs", "c.vbs", "d.vbs"}));
  // Moving row 0 down gives c, a, d. Moving row 2 up then gives c, d, a.
  EXPECT_EQ(list.moveDown(0), 1);
  EXPECT_EQ(list.moveUp(2), 1);
  EXPECT_EQ(column(TaskList::FileName), (QStringList{"c.vbs", "d.vbs", "a.vbs"}));
  EXPECT_EQ(column(TaskList::Index), (QStringList{"001", "002", "003"}));
  // Numbers stay with positions, and moving does not mark the project modified.
  EXPECT_FALSE(project->isModified());
}

TEST_F(TaskListTest, TicksStayWhileTheSchedulerRuns) {
  addScript();
  list.add(task(QStringLiteral("a.vbs")));
  const QModelIndex tick = list.index(0, TaskList::Index);
  project->setModified(false);

  TaskScheduler scheduler(*project);
  ASSERT_TRUE(scheduler.StartScheduler());
  // While the scheduler runs, setData refuses the tick change and leaves the project unmodified.
  EXPECT_FALSE(list.setData(tick, Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(tick.data(Qt::CheckStateRole), Qt::Checked);
  EXPECT_FALSE(project->isModified());

  scheduler.StopScheduler();
  // Once the scheduler is stopped, the tick change reaches the task and marks the project
  // modified.
  EXPECT_TRUE(list.setData(tick, Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(project->tasks[0].bChecked);
  EXPECT_TRUE(project->isModified());
}

TEST_F(TaskListTest, ColumnsShowTheTypeAndTheStartTime) {
  const struct {
    qint32 type;
    int schedule;
    QString startTime;
  } cases[] = {{clsTaskSetting::Once, 163, QStringLiteral("09:30:00")},
               {clsTaskSetting::AtSchedulerStart, 164, LStr(165)},
               {clsTaskSetting::EveryNDays, 166, QStringLiteral("09:30:00")},
               {clsTaskSetting::AtSchedulerStop, 170, LStr(171)}};
  // Event-type tasks show a fixed text in the start-time column instead of a clock time.
  for (const auto& c : cases) {
    const int row = list.add(task(QStringLiteral("a.vbs"), c.type));
    EXPECT_EQ(list.index(row, TaskList::ScheduleTask).data().toString(), LStr(c.schedule)) << c.type;
    EXPECT_EQ(list.index(row, TaskList::StartTime).data().toString(), c.startTime) << c.type;
  }
  EXPECT_EQ(list.headerData(TaskList::FileName, Qt::Horizontal).toString(), LStr(11005));
}

TEST_F(TaskListTest, FollowsTheProjectWhenItReplacesItsTasks) {
  list.add(task(QStringLiteral("a.vbs")));
  QSignalSpy reset(&list, &TaskList::modelReset);
  // Closing the project replaces its tasks, so the model resets once and shows no rows.
  ASSERT_TRUE(project->CloseProject());
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(list.rowCount(), 0);
}

}  // namespace
}  // namespace tarvix::test
