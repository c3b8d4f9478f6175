/*
 * Drives the task list window frmTask and the task editor frmTaskEdit through their widgets under
 * a manual clock. TaskWindows owns a project with one script, a scheduler and the list window.
 * setTasks fills project->tasks directly, then reloads the model and refreshes the buttons.
 * onNextModal acts inside the next modal editor before it returns, and prompts records message
 * boxes and supplies their answers. TaskEditor adds a standalone editor over the project's scripts
 * for checks of enabling, focus and validation.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include "base/Clock.h"
#include "lang/modLocale.h"
#include "scheduler/TaskList.h"
#include "scheduler/TaskScheduler.h"
#include "scheduler/windows/UpDown.h"
#include "scheduler/windows/frmTask.h"
#include "scheduler/windows/frmTaskEdit.h"
#include "support/ModalDialog.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class TaskWindows : public ProjectFixture {
 protected:
  void SetUp() override {
    setClock(&clock);
    ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("a.vbs")), {}, true, false, false, {}));
    // The script's File column text is what a new task takes as its file.
    file = project->scripts().text(0, ScriptList::File);
  }
  void TearDown() override { setClock(nullptr); }

  // Names run t1.vbs to tN.vbs, and none of them is in the project's script list.
  void setTasks(int count) {
    for (int i = 0; i < count; ++i) {
      clsTaskSetting t;
      t.strFileName = QStringLiteral("t%1.vbs").arg(i + 1);
      t.strStartup = QStringLiteral("Main");
      t.bChecked = true;
      project->tasks.append(t);
    }
    window.taskList().reload();
    window.refreshButtons();
  }
  QStringList files() const {
    QStringList names;
    for (const clsTaskSetting& t : project->tasks) names << t.strFileName;
    return names;
  }
  // Returns true if any of the seven editing buttons is enabled.
  bool anyEditingButtonOn() const {
    for (QWidget* b : std::initializer_list<QWidget*>{window.cmdAdd, window.cmdEdit, window.cmdCopy, window.cmdPaste,
                                                      window.cmdDelete, window.cmdSortUp, window.cmdSortDown}) {
      if (b->isEnabled()) return true;
    }
    return false;
  }

  // The editor's default start date and start time come from this clock.
  ManualClock clock{QDateTime(QDate(2026, 3, 6), QTime(8, 15, 20))};
  QString file;
  TaskScheduler scheduler{*project};
  frmTask window{*project, scheduler};
};

TEST_F(TaskWindows, AddOpensAFreshEditorAndAppendsATickedSelectedRow) {
  setTasks(1);
  project->setModified(false);
  // Inside the editor opened by Add, the defaults are the project's script, Main, the Once type,
  // and the clock's date, hour and minute.
  onNextModal<frmTaskEdit>([&](frmTaskEdit& editor) {
    EXPECT_EQ(editor.cmbFileName->currentText(), file);
    EXPECT_EQ(editor.txtStartup->text(), QStringLiteral("Main"));
    EXPECT_EQ(editor.cmbTaskType->currentIndex(), clsTaskSetting::Once);
    EXPECT_EQ(editor.cmbTaskType->count(), 4);
    EXPECT_EQ(editor.cmbTaskType->itemText(3), LStr(227));
    EXPECT_EQ(editor.dtpStartDate->date(), QDate(2026, 3, 6));
    EXPECT_EQ(editor.dtpStartTime->time().hour(), 8);
    EXPECT_EQ(editor.dtpStartTime->time().minute(), 15);
    EXPECT_FALSE(editor.chkRepeat->isChecked());
    editor.cmbTaskType->setCurrentIndex(clsTaskSetting::EveryNDays);
    editor.txtEveryDate->setText(QStringLiteral("3"));
    editor.cmdOK->click();
  });
  window.cmdAdd->click();
  ASSERT_EQ(project->tasks.size(), 2);
  // The new row is appended and selected.
  EXPECT_EQ(window.selectedRow(), 1);
  EXPECT_EQ(project->tasks[1].strFileName, file);
  EXPECT_EQ(project->tasks[1].lType, clsTaskSetting::EveryNDays);
  EXPECT_EQ(project->tasks[1].lEveryDate, 3);
  EXPECT_TRUE(project->tasks[1].bChecked);
  EXPECT_TRUE(project->isModified());

  project->setModified(false);
  // Cancel adds nothing and leaves the modified flag cleared.
  onNextModal<frmTaskEdit>([](frmTaskEdit& editor) { editor.cmdCancel->click(); });
  window.cmdAdd->click();
  EXPECT_EQ(project->tasks.size(), 2);
  EXPECT_FALSE(project->isModified());
}

TEST_F(TaskWindows, DoubleClickEditsADurationTaskShownWithItsEndTime) {
  clsTaskSetting made;
  made.strFileName = file;
  made.strStartup = QStringLiteral("Go");
  made.bRepeat = true;
  made.lRepeatTime = 15;
  made.dateStartTime = 23.0 / 24;
  made.dateEndTime = 23.0 / 24 + 90.0 / 1440;  // 90 minutes
  made.dateScheduleStart = made.dateScheduleEnd = 46082;
  made.bChecked = false;
  project->tasks = {made};
  window.taskList().reload();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // The 90-minute window from 23:00 comes back as the until time 00:30, with the duration box
  // disabled.
  onNextModal<frmTaskEdit>([](frmTaskEdit& editor) {
    EXPECT_EQ(editor.txtStartup->text(), QStringLiteral("Go"));
    EXPECT_TRUE(editor.chkRepeat->isChecked());
    EXPECT_EQ(editor.txtEveryTime->text(), QStringLiteral("15"));
    EXPECT_TRUE(editor.optUntilTime->isChecked());
    EXPECT_EQ(editor.dtpUntilTime->time(), QTime(0, 30));
    EXPECT_TRUE(editor.dtpUntilTime->isEnabled());
    EXPECT_FALSE(editor.txtDuration->isEnabled());
    editor.txtStartup->setText(QStringLiteral("Again"));
    editor.cmdOK->click();
  });
  const QRect cell = window.lstTasks->visualRect(window.taskList().index(0, TaskList::FileName));
  // The view takes a double click only on the row its press chose.
  QTest::mousePress(window.lstTasks->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(window.lstTasks->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(project->tasks.size(), 1);
  EXPECT_EQ(project->tasks[0].strStartup, QStringLiteral("Again"));
  EXPECT_TRUE(project->tasks[0].bChecked) << "an edited task ends up ticked";
  // Saved back as a clock time, the end is 0.5 / 24, which is 00:30 without the extra day.
  EXPECT_DOUBLE_EQ(project->tasks[0].dateEndTime, 0.5 / 24);
}

TEST_F(TaskWindows, WhileTheSchedulerRunsNothingCanBeEditedOrTicked) {
  setTasks(2);
  window.taskList().copy(0);
  window.show();
  window.selectRow(0);
  project->setModified(false);

  ASSERT_TRUE(scheduler.EnableScheduler(true));
  // Enabling the scheduler switches the window title and turns every editing button off.
  EXPECT_EQ(window.windowTitle(), LStr(172));
  EXPECT_FALSE(anyEditingButtonOn());
  // Space on the list toggles the tick. While the scheduler runs, it changes nothing.
  QTest::keyClick(window.lstTasks, Qt::Key_Space);
  EXPECT_TRUE(project->tasks[0].bChecked);
  EXPECT_FALSE(project->isModified());
  window.deleteTask();  // a command that slips through does nothing
  EXPECT_EQ(project->tasks.size(), 2);

  // Once disabled, the title changes back, the earlier copy can be pasted, and Space unticks row
  // 0.
  scheduler.EnableScheduler(false);
  EXPECT_EQ(window.windowTitle(), LStr(173));
  EXPECT_TRUE(window.cmdPaste->isEnabled());
  QTest::keyClick(window.lstTasks, Qt::Key_Space);
  EXPECT_FALSE(project->tasks[0].bChecked);
  EXPECT_TRUE(project->isModified());
}

TEST_F(TaskWindows, WithoutScriptsTasksCannotBeAddedOrPasted) {
  setTasks(1);
  window.copyTask();
  EXPECT_TRUE(window.cmdPaste->isEnabled());
  ASSERT_TRUE(project->CloseProject());  // empties the script list and the tasks
  // With no scripts, every editing button is off, even Paste while a copy is held.
  EXPECT_FALSE(anyEditingButtonOn());
  window.pasteTask();
  EXPECT_TRUE(project->tasks.isEmpty());
}

TEST_F(TaskWindows, DeleteAsksThenRenumbers) {
  setTasks(4);
  window.selectRow(1);
  // The first prompt is answered No, so nothing is removed.
  prompts.answers = {MsgBox::No};
  window.cmdDelete->click();
  EXPECT_EQ(project->tasks.size(), 4);
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, LStr(161));
  // The prompt style combines Yes/No buttons with the information icon.
  EXPECT_EQ(prompts.records[0].style, int(MsgBox::YesNo) + MsgBox::Information);

  prompts.answers = {MsgBox::Yes};
  window.cmdDelete->click();
  EXPECT_EQ(files(), (QStringList{"t1.vbs", "t3.vbs", "t4.vbs"}));
  QStringList numbers;
  for (int row = 0; row < 3; ++row) numbers << window.taskList().index(row, TaskList::Index).data().toString();
  EXPECT_EQ(numbers, (QStringList{"001", "002", "003"}));
  // The selection stays on row 1, which now holds t3.vbs.
  EXPECT_EQ(window.selectedRow(), 1);
}

TEST_F(TaskWindows, MoveButtonsSwapWithTheNeighbourAndKeepTheSelection) {
  setTasks(3);
  window.selectRow(0);
  // Up on the first row does nothing, and the selection stays.
  window.cmdSortUp->click();
  EXPECT_EQ(files(), (QStringList{"t1.vbs", "t2.vbs", "t3.vbs"}));
  EXPECT_EQ(window.selectedRow(), 0);
  // Three Down clicks from row 0 carry t1 to the end in two swaps. The third click does nothing.
  window.cmdSortDown->click();
  window.cmdSortDown->click();
  window.cmdSortDown->click();
  EXPECT_EQ(files(), (QStringList{"t2.vbs", "t3.vbs", "t1.vbs"}));
  EXPECT_EQ(window.selectedRow(), 2);
}

TEST_F(TaskWindows, ListAndButtonsFollowTheWindowSize) {
  window.show();
  window.resize(700, 420);
  const QRect list = window.lstTasks->geometry();
  const QRect close = window.cmdClose->geometry();
  // The list ends 4 px above the window's bottom. Close sits 8 px in from the bottom and right
  // edges. The list width leaves room for the button column plus 16 px.
  EXPECT_EQ(list.bottom() + 1, 420 - 4);
  EXPECT_EQ(close.bottom() + 1, 420 - 8);
  EXPECT_EQ(close.right() + 1, 700 - 8);
  EXPECT_EQ(list.width(), 700 - close.width() - 16);
  // Add and Up line up with Close, and Down sits 2 px right of Up, above Close.
  EXPECT_EQ(window.cmdAdd->geometry().left(), close.left());
  EXPECT_EQ(window.cmdSortUp->geometry().left(), close.left());
  EXPECT_EQ(window.cmdSortDown->geometry().left(), window.cmdSortUp->geometry().right() + 2);
  EXPECT_LT(window.cmdSortUp->geometry().bottom(), close.top());
}

class TaskEditor : public TaskWindows {
 protected:
  // The editor is shown and activated, and the test waits until it is active, since focus checks
  // need an active window.
  void showEditor() {
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  }
  // Moves the focus from one control to another, as a click or Tab does.
  void moveFocus(QWidget* from, QWidget* to) {
    from->setFocus(Qt::TabFocusReason);
    to->setFocus(Qt::TabFocusReason);
    // Processing events lets the editor react to the focus change before the test reads the focus.
    QCoreApplication::processEvents();
  }

  frmTaskEdit editor{project->scripts()};
};

TEST_F(TaskEditor, ControlsFollowTheTypeAndTheTicks) {
  EXPECT_TRUE(editor.dtpStartTime->isEnabled());
  // Once type: start time is on, every-date and end date are off, and the repeat tick is on but
  // its controls are off.
  EXPECT_FALSE(editor.txtEveryDate->isEnabled());
  EXPECT_FALSE(editor.chkEndDate->isEnabled());
  EXPECT_TRUE(editor.chkRepeat->isEnabled());
  EXPECT_FALSE(editor.txtEveryTime->isEnabled());

  editor.cmbTaskType->setCurrentIndex(clsTaskSetting::EveryNDays);
  EXPECT_TRUE(editor.txtEveryDate->isEnabled());
  EXPECT_TRUE(editor.chkEndDate->isEnabled());
  EXPECT_FALSE(editor.dtpEndDate->isEnabled());
  editor.chkEndDate->setChecked(true);
  EXPECT_TRUE(editor.dtpEndDate->isEnabled());

  editor.chkRepeat->setChecked(true);
  EXPECT_TRUE(editor.txtEveryTime->isEnabled());
  EXPECT_TRUE(editor.dtpUntilTime->isEnabled());
  EXPECT_FALSE(editor.txtDuration->isEnabled());
  editor.optUntilDuration->setChecked(true);
  EXPECT_TRUE(editor.txtDuration->isEnabled());
  EXPECT_FALSE(editor.dtpUntilTime->isEnabled());

  // The stop type turns everything off, and the record then drops the repeat.
  editor.cmbTaskType->setCurrentIndex(clsTaskSetting::AtSchedulerStop);
  EXPECT_FALSE(editor.dtpStartTime->isEnabled());
  EXPECT_FALSE(editor.dtpStartDate->isEnabled());
  EXPECT_FALSE(editor.chkEndDate->isEnabled());
  EXPECT_FALSE(editor.txtEveryDate->isEnabled());
  EXPECT_FALSE(editor.chkRepeat->isEnabled());
  EXPECT_FALSE(editor.txtDuration->isEnabled());
  const clsTaskSetting task = editor.GetSettingData();
  EXPECT_FALSE(task.bRepeat);
  EXPECT_EQ(task.lRepeatTime, 0);
}

TEST_F(TaskEditor, NumberBoxesKeepTheFocusOnABadValue) {
  editor.cmbTaskType->setCurrentIndex(clsTaskSetting::EveryNDays);
  showEditor();

  editor.txtEveryDate->setText(QStringLiteral("x1"));
  // Text that is no number keeps the focus and gets selected.
  moveFocus(editor.txtEveryDate, editor.txtStartup);
  EXPECT_EQ(QApplication::focusWidget(), editor.txtEveryDate);
  EXPECT_EQ(editor.txtEveryDate->selectedText(), QStringLiteral("x1"));
  EXPECT_TRUE(prompts.records.empty()) << "a text that is no number is only selected";

  // 0 is a number but out of range, so the focus stays and the range message is shown.
  editor.txtEveryDate->setText(QStringLiteral("0"));
  moveFocus(editor.txtEveryDate, editor.txtStartup);
  EXPECT_EQ(QApplication::focusWidget(), editor.txtEveryDate);
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, LFormat(12021, 1, 9999));

  editor.txtEveryDate->setText(QStringLiteral("2"));
  moveFocus(editor.txtEveryDate, editor.txtStartup);
  EXPECT_EQ(QApplication::focusWidget(), editor.txtStartup);

  // Cancel may always be reached.
  editor.txtEveryDate->setText(QStringLiteral("bad"));
  // Moving to Cancel is allowed even with a bad value in the box.
  moveFocus(editor.txtEveryDate, editor.cmdCancel);
  EXPECT_EQ(QApplication::focusWidget(), editor.cmdCancel);
}

TEST_F(TaskEditor, OkRefusesABadNumberThatStillHasTheFocus) {
  editor.cmbTaskType->setCurrentIndex(clsTaskSetting::EveryNDays);
  showEditor();
  editor.txtEveryDate->setFocus();
  editor.txtEveryDate->setText(QStringLiteral("-1"));
  // Return triggers OK while the box still has the focus. The bad value shows the message, and the
  // editor stays open.
  QTest::keyClick(editor.txtEveryDate, Qt::Key_Return);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(prompts.records.size(), 1u);

  editor.txtEveryDate->setText(QStringLiteral("7"));
  // A valid value lets Return close the editor with m_bCancel false.
  QTest::keyClick(editor.txtEveryDate, Qt::Key_Return);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(editor.m_bCancel);
  EXPECT_EQ(editor.GetSettingData().lEveryDate, 7);
}

TEST_F(TaskEditor, UpDownStepsWithinTheRangeAndEscCancels) {
  editor.cmbTaskType->setCurrentIndex(clsTaskSetting::EveryNDays);
  showEditor();
  editor.txtEveryDate->setText(QStringLiteral("2"));
  // Stepping down from 2 stops at the lower bound, 1.
  editor.udEveryDate->stepBy(-1);
  editor.udEveryDate->stepBy(-1);
  EXPECT_EQ(editor.txtEveryDate->text(), QStringLiteral("1"));
  editor.txtEveryDate->setText(QStringLiteral("none"));
  // From text that is no number, a step up gives 1.
  editor.udEveryDate->stepBy(1);
  EXPECT_EQ(editor.txtEveryDate->text(), QStringLiteral("1"));

  // Escape closes the editor and sets m_bCancel.
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_TRUE(editor.m_bCancel);
}

}  // namespace
}  // namespace tarvix::test
