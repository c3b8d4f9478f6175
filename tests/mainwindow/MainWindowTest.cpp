/*
 * Exercises the real main window through the fixture. The tests cover opening the demo project,
 * run targets and run commands, releasing and deleting rows, the save and open questions, the
 * recent-project list, dropped files, the edit bar's layout and enabling, the grid popup, the
 * script window, the message strip and closing. Prompts take their answers from prompts.answers in
 * turn and are logged in prompts.records, so each test sets the answers before the action that
 * asks. States read back one per row: 0 stopped, 1 running, 2 paused, and -1 after a runtime
 * error.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "MainWindowFixture.h"
#include "datasheet/windows/frmDataSheet.h"
#include "engine/instance/IxoScript.h"
#include "engine/instance/ScriptWindow.h"
#include "engine/panel/Dialdeck.h"
#include "engine/panel/PanelModel.h"
#include "lang/FlagText.h"
#include "lang/modLocale.h"
#include "mainwindow/MainTimer.h"
#include "mainwindow/windows/ScriptGrid.h"
#include "project/FileMenu.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/RecentProjects.h"
#include "project/RunLog.h"
#include "vars/windows/frmVarMon.h"
#include "vars/windows/frmVarsEvent.h"

namespace tarvix::test {
namespace {

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, OpensTheDemoProjectAndShowsItsRowsMacrosAndRecentEntry) {
  // The demo has four rows; the first is alarm.vbs, shown relative to the project.
  ASSERT_TRUE(openDemo());
  EXPECT_EQ(scripts().count(), 4);
  EXPECT_EQ(scripts().text(0, ScriptList::File), QStringLiteral(".\\alarm.vbs"));
  EXPECT_EQ(window->windowTitle(), demo + QStringLiteral(" - ") + applicationTitle());
  EXPECT_EQ(window->rowCountPanel->text(), QStringLiteral("4"));
  EXPECT_EQ(window->button(QStringLiteral("f1"))->toolTip(), QStringLiteral("Reset the counter"));
  EXPECT_EQ(window->project().tasks.size(), 1);
  EXPECT_FALSE(window->project().isModified());
  // Opening the demo adds it as the first recent entry, labelled "&1 ". It also shows the
  // separator above the recent entries, while the second slot stays hidden.
  EXPECT_TRUE(window->mnuFileItem[FileMenu::FirstRecent]->isVisible());
  EXPECT_EQ(window->mnuFileItem[FileMenu::FirstRecent]->text(), QStringLiteral("&1 ") + demo);
  EXPECT_TRUE(window->mnuFileItem[FileMenu::FirstRecent - 1]->isVisible());
  EXPECT_FALSE(window->mnuFileItem[FileMenu::FirstRecent + 1]->isVisible());

  // The event script's start procedure cannot be edited; the others' can.
  selectRows(0, 0);
  // Row 0 is the event script, whose start procedure box is disabled.
  EXPECT_FALSE(window->txtProc->isEnabled());
  EXPECT_FALSE(window->button(QStringLiteral("startup"))->isEnabled());
  selectRows(1, 1);
  EXPECT_TRUE(window->txtProc->isEnabled());
  EXPECT_EQ(window->txtProc->text(), QStringLiteral("Main"));
}

TEST_F(MainWindowTest, RunTargetsSelectedUpwardsCheckedAndAllThenStopAll) {
  ASSERT_TRUE(openDemo());
  // Selecting upwards leaves row 3 current with the selection ending at row 1. Run item 0 then
  // starts rows 1 to 3.
  selectRows(3, 1);
  EXPECT_EQ(scripts().currentRow(), 3);
  EXPECT_EQ(scripts().selectionEnd(), 1);
  window->mnuRunItem[0]->trigger();
  EXPECT_EQ(states(), QList<int>({0, 1, 1, 1}));
  window->button(QStringLiteral("stopall"))->trigger();
  EXPECT_EQ(states(), QList<int>({0, 0, 0, 0}));

  // Row 0 is unchecked. Under the Checked target, start acts on checked rows even though only row
  // 0 is selected, and both tooltips get the " [Checked]" suffix.
  scripts().setText(0, ScriptList::Checked, FlagText(false));
  window->mnuRunTargetItem[1]->trigger();
  EXPECT_TRUE(window->mnuRunTargetItem[1]->isChecked());
  EXPECT_FALSE(window->mnuRunTargetItem[0]->isChecked());
  EXPECT_EQ(window->button(QStringLiteral("start"))->toolTip(), LFormat(129, QStringLiteral(" [Checked]")));
  EXPECT_EQ(window->button(QStringLiteral("stop"))->toolTip(), LFormat(132, QStringLiteral(" [Checked]")));
  selectRows(0, 0);
  window->button(QStringLiteral("start"))->trigger();
  EXPECT_EQ(states(), QList<int>({0, 1, 1, 1})) << "the alarm script is not checked";
  window->button(QStringLiteral("pause"))->trigger();
  EXPECT_EQ(states(), QList<int>({0, 2, 2, 2}));

  // Target 2 runs every row whatever its check; run item 10 stops them all.
  window->mnuRunTargetItem[2]->trigger();
  window->mnuRunItem[0]->trigger();
  EXPECT_EQ(states(), QList<int>({1, 1, 1, 1}));
  window->mnuRunItem[10]->trigger();
  EXPECT_EQ(states(), QList<int>({0, 0, 0, 0}));

  // Opening a project brings both targets back to Selected.
  window->mnuWindowTargetItem[2]->trigger();
  // Reopening resets both targets; the tooltip shows the " [Selected]" suffix again.
  ASSERT_TRUE(window->project().CloseProject());
  ASSERT_TRUE(window->OpenProject(demo));
  EXPECT_TRUE(window->mnuRunTargetItem[0]->isChecked());
  EXPECT_TRUE(window->mnuWindowTargetItem[0]->isChecked());
  EXPECT_EQ(window->button(QStringLiteral("start"))->toolTip(), LFormat(129, QStringLiteral(" [Selected]")));
}

TEST_F(MainWindowTest, ReleaseKeepsABusyScriptWhenTheUserSaysNo) {
  ASSERT_TRUE(openDemo());
  selectRows(1, 2);
  window->mnuRunItem[0]->trigger();
  ASSERT_EQ(states(), QList<int>({0, 1, 1, 0}));
  // The first answer goes to the first message, and the second answer, No, to the busy-script
  // question. With that answer no row is released.
  prompts.answers = {MsgBox::Ok, MsgBox::No};
  window->button(QStringLiteral("release"))->trigger();
  EXPECT_EQ(scripts().count(), 4);
  ASSERT_EQ(messages().size(), 2);
  EXPECT_EQ(messages()[1], LFormat(127, 1) + QLatin1Char('\n') + LStr(128));

  window->mnuRunItem[10]->trigger();
  selectRows(1, 2);
  prompts.answers = {MsgBox::Ok};
  // With the scripts stopped, edit item 0 removes both selected rows after one Ok. The remaining
  // rows are renumbered, so the second row shows "2".
  window->mnuEditItem[0]->trigger();
  EXPECT_EQ(scripts().count(), 2);
  EXPECT_EQ(window->rowCountPanel->text(), QStringLiteral("2"));
  EXPECT_EQ(scripts().text(1, ScriptList::Number), QStringLiteral("2"));
}

TEST_F(MainWindowTest, NewProjectSaveQuestionCancelNoAndYesThenCancelledDialog) {
  ASSERT_TRUE(openDemo());
  // Toggling the checked button modifies the project, so a new project asks the save question.
  window->button(QStringLiteral("checked"))->trigger();
  ASSERT_TRUE(window->project().isModified());

  prompts.answers = {MsgBox::Cancel};
  // Cancel keeps the demo open as it was.
  window->mnuFileItem[FileMenu::NewProject]->trigger();
  EXPECT_EQ(scripts().count(), 4);
  EXPECT_EQ(window->project().SettingPath, demo);
  EXPECT_EQ(messages(), QStringList{LStr(236)}) << "cancelling reports nothing";

  prompts.records.clear();
  prompts.answers = {MsgBox::No};
  // No discards the changes and leaves an empty, untitled project.
  window->mnuFileItem[FileMenu::NewProject]->trigger();
  EXPECT_EQ(scripts().count(), 0);
  EXPECT_EQ(window->windowTitle(), LStr(235) + QStringLiteral(" - ") + applicationTitle());
  EXPECT_EQ(messages(), QStringList{LStr(236)});

  // An untitled project: Yes asks for a file name; cancelling that dialog
  // still goes on with the new project.
  prompts.records.clear();
  // prompts.files answers the file dialog, so "open" adds extra.vbs to the untitled project.
  prompts.files = {writeScript(QStringLiteral("extra.vbs"))};
  window->button(QStringLiteral("open"))->trigger();
  ASSERT_EQ(scripts().count(), 1);
  prompts.answers = {MsgBox::Yes};
  // Yes asks for a project file name; no file is queued, so the dialog is cancelled and the new
  // project still replaces the old one without writing extra.ixp.
  window->mnuFileItem[FileMenu::NewProject]->trigger();
  EXPECT_EQ(scripts().count(), 0);
  EXPECT_EQ(messages(), QStringList{LStr(236)});
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("extra.ixp"))));
}

TEST_F(MainWindowTest, OpenProjectWhileAScriptRunsAsksOnceAndNoKeepsTheOldProject) {
  ASSERT_TRUE(openDemo());
  selectRows(1, 1);
  window->mnuRunItem[0]->trigger();
  prompts.answers = {MsgBox::No};
  prompts.files = {demo};
  // With row 1 running, opening a project asks LStr(25010) once. No keeps the old project with
  // that script still running.
  window->button(QStringLiteral("openprj"))->trigger();
  EXPECT_EQ(messages(), QStringList({LStr(25010)}));
  EXPECT_EQ(scripts().count(), 4);
  EXPECT_EQ(states()[1], 1);
  // Stops everything so no script runs after the test.
  window->mnuRunItem[10]->trigger();
}

TEST_F(MainWindowTest, RecentListHasNoDuplicatesByLetterCaseAndHidesUnusedItems) {
  QAction* separator = window->mnuFileItem[FileMenu::FirstRecent - 1];
  EXPECT_FALSE(separator->isVisible());
  for (int entry = 0; entry < RecentProjects::kMaxEntries; ++entry)
    EXPECT_FALSE(window->mnuFileItem[FileMenu::FirstRecent + entry]->isVisible());

  RecentProjects& recent = window->recentProjects();
  recent.AddRecentProject(QStringLiteral("/p/One.ixp"));
  recent.AddRecentProject(QStringLiteral("/p/two.ixp"));
  // The same path in other letter case replaces the older entry and moves to the front, with the
  // new spelling.
  recent.AddRecentProject(QStringLiteral("/P/ONE.IXP"));
  EXPECT_EQ(recent.entries(), QStringList({"/P/ONE.IXP", "/p/two.ixp"}));
  EXPECT_TRUE(separator->isVisible());
  EXPECT_EQ(window->mnuFileItem[FileMenu::FirstRecent]->text(), QStringLiteral("&1 /P/ONE.IXP"));
  EXPECT_FALSE(window->mnuFileItem[FileMenu::FirstRecent + 2]->isVisible());

  // Two entries plus four new ones make six, so the list is capped at five: /p/6.ixp first, and
  // the oldest, /p/two.ixp, dropped.
  for (int i = 3; i <= 6; ++i) recent.AddRecentProject(QStringLiteral("/p/%1.ixp").arg(i));
  EXPECT_EQ(recent.entries().size(), 5);
  EXPECT_EQ(recent.entries().first(), QStringLiteral("/p/6.ixp"));
  EXPECT_FALSE(recent.entries().contains(QStringLiteral("/p/two.ixp"))) << "the oldest entry goes";
  EXPECT_TRUE(window->mnuFileItem[FileMenu::LastRecent]->isVisible());
}

TEST_F(MainWindowTest, ARecentEntryOpensItsProject) {
  copyDemo();
  window->recentProjects().AddRecentProject(demo);
  window->mnuFileItem[FileMenu::FirstRecent]->trigger();
  EXPECT_EQ(scripts().count(), 4);
  EXPECT_EQ(window->project().SettingPath, demo);
}

// A drag enter event is sent before the drop, in the order a real drag delivers them.
void drop(QWidget* target, const QStringList& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& file : files) urls << QUrl::fromLocalFile(file);
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

TEST_F(MainWindowTest, DroppedProjectOpensAndTheOtherDroppedFilesAreNotAdded) {
  copyDemo();
  const QString extra = writeScript(QStringLiteral("extra.vbs"));
  // A project with a script: the project opens and the script is not added, leaving four rows and
  // no message.
  drop(window->grdScripts->viewport(), {demo, extra});
  EXPECT_EQ(window->project().SettingPath, demo);
  EXPECT_EQ(scripts().count(), 4);
  EXPECT_TRUE(messages().isEmpty());

  // Without a project among them, the dropped files are handled one by one, and the row count
  // grows from 4 to 5.
  drop(window->grdScripts->viewport(), {extra, path(QStringLiteral("notes.txt"))});
  EXPECT_EQ(scripts().count(), 5);
}

TEST_F(MainWindowTest, EditBarButtonsSitAtTheirPositionsWithTheirKeys) {
  // Separators have no key; "proc" holds the start-procedure box.
  const QStringList keys{{},         "openprj", "saveprj", {},       "new",      "open",     "save",  {},
                         "release",  {},        "proc",    "startup", {},        "checked",  "locked", {},
                         "start",    "stepover", "pause",  "stop",    {},        "stopall",  {},      "Scheduler"};
  // Positions are 1-based. The f1 to f20 and reg buttons checked below are not among the counted
  // positions.
  ASSERT_EQ(window->buttonCount(), keys.size());
  for (int position = 1; position <= keys.size(); ++position) {
    SCOPED_TRACE(position);
    const QString& key = keys[position - 1];
    QAction* button = window->buttonAt(position);
    EXPECT_EQ(button->isSeparator(), key.isEmpty());
    if (!key.isEmpty()) {
      EXPECT_EQ(button, window->button(key));
    }
  }
  EXPECT_TRUE(window->button(QStringLiteral("checked"))->isCheckable());
  EXPECT_TRUE(window->button(QStringLiteral("locked"))->isCheckable());
  EXPECT_TRUE(window->button(QStringLiteral("Scheduler"))->isCheckable());
  EXPECT_EQ(window->button(QStringLiteral("openprj"))->toolTip(), LStr(3002));
  EXPECT_EQ(window->txtProc->toolTip(), LStr(3017));
  for (int slot = 1; slot <= 20; ++slot) EXPECT_NE(window->button(QStringLiteral("f%1").arg(slot)), nullptr) << slot;
  EXPECT_NE(window->button(QStringLiteral("reg")), nullptr);
}

// Whether a button is enabled with no rows, with rows, and with rows while the Scheduler is on.
struct Enabling {
  const char* key;
  bool noRows;
  bool rows;
  bool rowsScheduler;
};

TEST_F(MainWindowTest, ToolBarButtonsFollowRowsAndTheSchedulerMark) {
  const Enabling table[] = {
      {"openprj", true, true, true},   {"saveprj", false, true, true}, {"new", true, true, false},
      {"open", true, true, false},     {"save", false, true, false},   {"release", false, true, false},
      {"proc", false, true, false},    {"startup", false, true, false}, {"checked", false, true, false},
      {"locked", false, true, false},  {"start", false, true, true},   {"stepover", false, true, true},
      {"pause", false, true, true},    {"stop", false, true, true},    {"stopall", false, true, true},
      {"Scheduler", true, true, true},
  };
  auto check = [&](int column) {
    for (const Enabling& row : table) {
      SCOPED_TRACE(row.key);
      // Column 0 picks noRows, 1 rows, and 2 rowsScheduler.
      const bool expected = column == 0 ? row.noRows : column == 1 ? row.rows : row.rowsScheduler;
      EXPECT_EQ(window->button(QLatin1String(row.key))->isEnabled(), expected);
    }
  };
  check(0);
  // With no project, save and start are off, but the Scheduler command and Tools item 7 stay on.
  EXPECT_FALSE(window->mnuFileItem[FileMenu::SaveProject]->isEnabled());
  EXPECT_FALSE(window->mnuRunItem[0]->isEnabled());
  EXPECT_TRUE(window->mnuRunItem[13]->isEnabled());
  EXPECT_TRUE(window->mnuToolItem[7]->isEnabled());

  ASSERT_TRUE(openDemo());
  selectRows(1, 1);
  check(1);
  EXPECT_TRUE(window->mnuEdit->isEnabled());
  EXPECT_TRUE(window->mnuWindowItem[0]->isEnabled());

  // The Scheduler button and run item 13 share one checked state; while it is on, the edit menu is
  // off.
  window->button(QStringLiteral("Scheduler"))->trigger();
  EXPECT_TRUE(window->mnuRunItem[13]->isChecked());
  EXPECT_TRUE(window->button(QStringLiteral("Scheduler"))->isChecked());
  check(2);
  EXPECT_FALSE(window->mnuEdit->isEnabled());
  EXPECT_TRUE(window->mnuFileItem[FileMenu::NewScript]->isEnabled()) << "the menu item stays, adding is refused";
  // Adding a script under the Scheduler is refused without a message box.
  window->mnuFileItem[FileMenu::NewScript]->trigger();
  EXPECT_EQ(scripts().count(), 4);
  EXPECT_TRUE(messages().isEmpty());

  // Unchecking through the menu clears the button and brings back the rows column.
  window->mnuRunItem[13]->trigger();
  EXPECT_FALSE(window->button(QStringLiteral("Scheduler"))->isChecked());
  check(1);
}

TEST_F(MainWindowTest, CheckedAndLockedButtonsShowTheCurrentRow) {
  ASSERT_TRUE(openDemo());
  // Row 0 is unchecked; the buttons show the state of the current row only.
  scripts().setText(0, ScriptList::Checked, FlagText(false));
  selectRows(0, 0);
  EXPECT_FALSE(window->button(QStringLiteral("checked"))->isChecked());
  selectRows(1, 3);
  EXPECT_TRUE(window->button(QStringLiteral("checked"))->isChecked());
  // From the current row's checked state, edit item 4 clears the tick on every selected row.
  window->mnuEditItem[4]->trigger();  // the tick was on: now every selected row is unchecked
  EXPECT_FALSE(window->mnuEditItem[4]->isChecked());
  for (int row = 1; row <= 3; ++row) EXPECT_FALSE(scripts().flag(row, ScriptList::Checked)) << row;
  EXPECT_FALSE(window->button(QStringLiteral("checked"))->isChecked());

  // Locking sets row 1, the current row, and both the button and edit item 5 show it.
  window->button(QStringLiteral("locked"))->trigger();
  EXPECT_TRUE(scripts().flag(1, ScriptList::Locked));
  EXPECT_TRUE(window->button(QStringLiteral("locked"))->isChecked());
  EXPECT_TRUE(window->mnuEditItem[5]->isChecked());
}

TEST_F(MainWindowTest, PopupCopiesTheFileNameOnlyOverColumnOne) {
  ASSERT_TRUE(openDemo());
  ScriptGrid* grid = window->grdScripts;
  QMenu* popup = grid->popupMenu();
  auto rightClick = [&](int row, int column) {
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
  };
  // A right click on the Startup column, or below the last row, does not show the popup.
  rightClick(2, ScriptList::Startup);
  EXPECT_FALSE(popup->isVisible());
  QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, grid->viewport()->height() - 2));
  EXPECT_FALSE(popup->isVisible()) << "below the last row";
  rightClick(2, ScriptList::File);
  EXPECT_TRUE(popup->isVisible());
  // The popup's first action copies the row's file name, relative to the project.
  popup->actions().first()->trigger();
  popup->hide();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(".\\logger.vbs"));
}

TEST_F(MainWindowTest, EnterShowsTheScriptWindowAndStopClearsAnErrorThere) {
  ASSERT_TRUE(openDemo());
  selectRows(2, 2);
  engine::IxoScript* script = scripts().GetRowScript(2);
  // Return on the grid opens the selected row's script window.
  QTest::keyClick(window->grdScripts, Qt::Key_Return);
  EXPECT_TRUE(script->window().isVisible());

  // The division by zero stops the script with an error, state -1.
  script->setSourceText(QStringLiteral("Sub Main\r\n  x = 1 / 0\r\nEnd Sub\r\n"));
  window->mnuRunItem[0]->trigger();
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == -1; }));
  QAction* stop = script->window().command(QStringLiteral("tlbar.stop"));
  ASSERT_TRUE(stop->isEnabled()) << "a script stopped by an error can be stopped from its window";
  stop->trigger();
  EXPECT_EQ(script->scriptState(), 0);
}

TEST_F(MainWindowTest, MessageLogKeepsNoChosenLineAndTheWindowMarksWhatIsNotThereYet) {
  ASSERT_TRUE(openDemo());
  EXPECT_GT(window->cmbMessage->count(), 5) << "the open logged its stages";
  // The combo box keeps no chosen line: picking one resets the index to -1.
  window->cmbMessage->setCurrentIndex(2);
  EXPECT_EQ(window->cmbMessage->currentIndex(), -1);

  // Tools items 0, 1, 3 and 7 open the Vars monitor, the Vars event window, the data sheet and the
  // panel.
  window->mnuToolItem[0]->trigger();
  EXPECT_TRUE(window->varsWindow().isVisible());
  window->mnuToolItem[1]->trigger();
  ASSERT_TRUE(window->varsEventWindow());
  EXPECT_TRUE(window->varsEventWindow()->isVisible());
  EXPECT_TRUE(messages().isEmpty());
  window->mnuToolItem[3]->trigger();
  EXPECT_TRUE(window->dataSheetWindow().isVisible());
  window->mnuToolItem[7]->trigger();
  EXPECT_TRUE(window->project().m_objPanel()->call(u"Visible", CallKind::PropertyGet).toBool());
  EXPECT_EQ(window->project().m_objPanel()->model().layout().pages, QStringList{QStringLiteral("Plant")})
      << "the demo's panel page";
}

TEST_F(MainWindowTest, TheMessageStripShowsTheNewestLineAndABusyMacroScript) {
  ASSERT_TRUE(openDemo());
  // The strip's placeholder text is the newest log line.
  EXPECT_EQ(window->cmbMessage->placeholderText(), window->project().log().lines().last());
  selectRows(1, 1);  // counter.vbs, which macro F1 starts
  window->mnuRunItem[0]->trigger();
  window->button(QStringLiteral("f1"))->trigger();
  const QString shown = window->cmbMessage->placeholderText();
  // F1 starts counter.vbs, which is already running, so the strip shows the busy line. The first
  // eight characters are skipped, since the two strings need not share them.
  EXPECT_EQ(shown.mid(8), RunLog::macroBusy(1, window->project().macros[0].strFileName).mid(8));
  window->mnuRunItem[10]->trigger();

  prompts.answers = {MsgBox::Yes};
  // After Yes clears the log, the strip falls back to the LStr(3001) text.
  ASSERT_TRUE(window->project().log().clearWithQuestion());
  EXPECT_EQ(window->cmbMessage->placeholderText(), LStr(3001));
}

TEST_F(MainWindowTest, TheDemoAlarmHandlerPrintsOnlyWhenTheAlarmComesOrGoes) {
  ASSERT_TRUE(openDemo());
  engine::IxoScript& alarm = *scripts().GetRowScript(0);
  // OnAlarm runs twice for each alarm value. Only the change to True and the change back to False
  // print, so the first False and every repeat print nothing.
  alarm.setModuleText(QStringLiteral("Sub Check__()\n"
                                     "  Vars(2).Value = 90\n"
                                     "  Vars(3).Value = False : OnAlarm : OnAlarm\n"
                                     "  Vars(3).Value = True : OnAlarm : OnAlarm\n"
                                     "  Vars(3).Value = False : OnAlarm : OnAlarm\n"
                                     "End Sub\n"));
  alarm.setStartupProcedure(QStringLiteral("Check__"));
  alarm.startScript(1);
  ASSERT_TRUE(runUntil([&] { return alarm.scriptState() != 1; }));
  EXPECT_EQ(alarm.output(),
            QStringList({QStringLiteral("Alarm: tank level 90"), QStringLiteral("Tank level back to normal")}));
}

TEST_F(MainWindowTest, ClosingWithRunningScriptsAsksAndNoKeepsTheWindow) {
  ASSERT_TRUE(openDemo());
  selectRows(1, 1);
  window->mnuRunItem[0]->trigger();
  // With row 1 running, closing asks LStr(255); No keeps the window open and counts as a cancelled
  // close for the panel watch.
  prompts.answers = {MsgBox::No};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(messages(), QStringList{LStr(255)});
  EXPECT_TRUE(window->mainTimer().panelCloseSeen());

  prompts.records.clear();
  prompts.answers = {MsgBox::Yes};
  // Yes closes the window; the project is unmodified, so no save question follows.
  EXPECT_TRUE(window->close());
  EXPECT_EQ(messages(), QStringList{LStr(255)}) << "an unmodified project asks nothing more";
  window->mnuRunItem[10]->trigger();
}

}  // namespace
}  // namespace tarvix::test
