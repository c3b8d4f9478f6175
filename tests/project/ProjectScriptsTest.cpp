/*
 * Tests the project's script list and what scripts can see. Rows sort by path ignoring case, and
 * instance numbers keep their gaps after release. Busy scripts hold up release and close, and
 * instances of released rows or a closed project refuse every call. Other tests cover the locked
 * and system rules, the Mgr object's lookups, named and published objects, the shared Qdb object,
 * the panel and the event dispatcher. The rest cover saving untitled scripts, dropped files,
 * run-log lines and macros. The fixture helpers add a script by writing its file, list every row's
 * File column, and run a script's top-level code until it stops.
 */
#include <QRegularExpression>

#include "engine/panel/Dialdeck.h"
#include "enginecomponent/ErrorOf.h"
#include "lang/FlagText.h"
#include "lang/modLocale.h"
#include "project/InstanceCommands.h"
#include "project/MessageLog.h"
#include "project/ProjectFileReader.h"
#include "project/RunLog.h"
#include "project/clsScrPanel.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

using engine::IxoScript;

class ProjectScriptsTest : public ProjectFixture {
 protected:
  // writeScript returns the full path. That path is added with an empty startup procedure, the
  // flag values most tests use, and no inline source text.
  bool add(const QString& name, const QString& source = QStringLiteral("Sub Main\r\nEnd Sub\r\n")) {
    return project->AddIxoScript(writeScript(name, source), {}, true, false, false, {});
  }
  ScriptList& list() { return project->scripts(); }
  QStringList files() {
    QStringList result;
    for (int row = 0; row < list().count(); ++row) result << list().text(row, ScriptList::File);
    return result;
  }
  // Runs a script's top-level code and gives its Ext.Print lines.
  QStringList run(IxoScript& script) {
    // State 1 means running in these tests; startScript(1) runs the top-level code, and the wait
    // lasts until the state leaves 1.
    script.startScript(1);
    // An EXPECT rather than an ASSERT, so a run that never ends is reported while the output
    // gathered so far is still returned.
    EXPECT_TRUE(runUntil([&] { return script.scriptState() != 1; }));
    return script.output();
  }
};

TEST_F(ProjectScriptsTest, RowsSortByPathWithoutLetterCaseAndAreNumbered) {
  ASSERT_TRUE(add(QStringLiteral("b.vbs")));
  ASSERT_TRUE(add(QStringLiteral("A.vbs")));
  ASSERT_TRUE(add(QStringLiteral("c.vbs")));
  // "A" sorts before "b" even though uppercase letters come first in code-point order, because the
  // sort ignores case.
  EXPECT_EQ(files(), (QStringList{path("A.vbs"), path("b.vbs"), path("c.vbs")}));  // no project file: full paths
  EXPECT_EQ(list().text(0, ScriptList::Number), QStringLiteral("1"));
  // Row 0 holds A.vbs, the second script added, so its instance number is 2. Instance numbers
  // follow the order of adding, while the Number column follows the row.
  EXPECT_EQ(list().instanceNumber(0), 2);
  // c.vbs was added last and sorts to row 2, which becomes the current row.
  EXPECT_EQ(list().currentRow(), 2);  // the row just added
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(list().instances().size(), 3u);
}

TEST_F(ProjectScriptsTest, ReleaseLeavesGapsInInstanceNumbers) {
  for (const char* name : {"a.vbs", "b.vbs", "c.vbs"}) ASSERT_TRUE(add(QString::fromLatin1(name)));
  // Only row 1 is selected: b.vbs, instance 2.
  list().setSelection(1, 1);
  // The Ok answers the release confirmation.
  prompts.answers = {MsgBox::Ok};
  project->releaseSelectedScripts();
  ASSERT_EQ(list().count(), 2);
  EXPECT_EQ(list().instanceNumber(0), 1);
  // Row 1 now holds c.vbs with instance 3, so the gap left by 2 stays open.
  EXPECT_EQ(list().instanceNumber(1), 3);
  // The Number column renumbers by row position, so c.vbs now shows "2".
  EXPECT_EQ(list().text(1, ScriptList::Number), QStringLiteral("2"));
  EXPECT_EQ(list().instances().count(2), 0u);
  ASSERT_TRUE(add(QStringLiteral("d.vbs")));
  // The next instance continues at 4 and does not refill the free number 2.
  EXPECT_EQ(list().instanceNumber(2), 4);
}

TEST_F(ProjectScriptsTest, ReleaseAsksAboutBusyScriptsAndKeepsThem) {
  ASSERT_TRUE(add(QStringLiteral("a.vbs")));
  // b.vbs loops with a delay, so it stays in the running state until it is stopped.
  ASSERT_TRUE(add(QStringLiteral("b.vbs"), QStringLiteral("Sub Main\r\n Do : Ext.Delay 10 : Loop\r\nEnd Sub\r\n")));
  ASSERT_TRUE(add(QStringLiteral("c.vbs")));
  IxoScript* busy = list().GetRowScript(1);
  busy->setStartupProcedure(QStringLiteral("Main"));
  busy->startScript(1);
  ASSERT_TRUE(runUntil([&] { return busy->scriptState() == 1; }));
  list().setSelection(2, 0);  // selected upwards: c, b, a
  // Ok confirms the release; Yes answers the question about the busy row, which is then kept.
  prompts.answers = {MsgBox::Ok, MsgBox::Yes};
  project->releaseSelectedScripts();
  EXPECT_EQ(files(), QStringList{path("b.vbs")});
  // The busy row's number in the question is 2, the 1-based row of b.vbs.
  EXPECT_EQ(prompts.records[1].text, LFormat(127, 2) + QLatin1Char('\n') + LStr(128));
  // Polling goes on because a row remains.
  EXPECT_EQ(project->polling(), true);
  // Stopped here so the running loop does not outlive the test.
  busy->stopScript(1);
}

TEST_F(ProjectScriptsTest, ReleasingTheOnlyRowStopsPolling) {
  ASSERT_TRUE(add(QStringLiteral("a.vbs")));
  prompts.answers = {MsgBox::Ok};
  project->releaseSelectedScripts();
  EXPECT_EQ(list().count(), 0);
  // With no rows left, the current row is -1.
  EXPECT_EQ(list().currentRow(), -1);
  EXPECT_FALSE(project->polling());
}

TEST_F(ProjectScriptsTest, BusyScriptBlocksCloseProject) {
  ASSERT_TRUE(add(QStringLiteral("a.vbs"), QStringLiteral("Sub Main\r\n Do : Ext.Delay 10 : Loop\r\nEnd Sub\r\n")));
  IxoScript* script = list().GetRowScript(0);
  script->setStartupProcedure(QStringLiteral("Main"));
  script->startScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 1; }));
  // Closing is refused with a Critical LStr(234) box while a script runs, and all rows stay.
  EXPECT_FALSE(project->CloseProject());
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, LStr(234));
  EXPECT_EQ(prompts.records[0].style, MsgBox::Critical);
  EXPECT_EQ(list().count(), 1);
  script->stopScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  EXPECT_TRUE(project->CloseProject());
  EXPECT_EQ(list().count(), 0);
  // Closing restarts instance numbering at 1.
  EXPECT_EQ(project->nextInstanceNumber(), 1);
}

// Whoever still holds an instance of a closed project or a released row
// (a Vars slot, a shared object) cannot start it again.
TEST_F(ProjectScriptsTest, ClosedAndReleasedInstancesRefuseEveryCall) {
  ASSERT_TRUE(add(QStringLiteral("a.vbs"), QStringLiteral("Ext.Print \"ran\"\r\n")));
  ASSERT_TRUE(add(QStringLiteral("b.vbs")));
  // These Ref holders keep both instances alive after the release and the close.
  const Ref<IxoScript> released(list().GetRowScript(1));
  const Ref<IxoScript> closed(list().GetRowScript(0));
  list().setSelection(1, 1);
  prompts.answers = {MsgBox::Ok};
  project->releaseSelectedScripts();
  ASSERT_EQ(list().count(), 1);
  ASSERT_TRUE(project->CloseProject());
  for (const Ref<IxoScript>& held : {released, closed}) {
    EXPECT_TRUE(held->detached());
    // Every call on a detached instance raises error 5, whether a method call or a property read.
    EXPECT_EQ(engine::errorOf([&] { held->call(u"StartScript", CallKind::Method, {Variant(1)}); }), 5);
    EXPECT_EQ(engine::errorOf([&] { held->call(u"SourceText", CallKind::PropertyGet); }), 5);
    EXPECT_EQ(held->scriptState(), 0);
  }
  // The closed instance never ran, so its Ext.Print line never reached the output.
  EXPECT_TRUE(closed->output().isEmpty());
}

TEST_F(ProjectScriptsTest, LockedAndSystemRules) {
  // A file with the upper-case .VBE extension is edit-locked. So is the script added with the
  // system flag, the fifth argument. The untitled script with inline source is not locked.
  ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("enc.VBE")), {}, true, false, false, {}));
  ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("sys.vbs")), {}, true, false, true, {}));
  ASSERT_TRUE(project->AddIxoScript({}, {}, true, false, false, QStringLiteral("Ext.Print 1")));
  EXPECT_TRUE(list().GetIxoScript(path("enc.VBE"))->editLocked());
  EXPECT_TRUE(list().GetIxoScript(path("sys.vbs"))->editLocked());
  EXPECT_EQ(list().text(0, ScriptList::File), QString());  // the untitled script sorts first
  EXPECT_FALSE(list().GetRowScript(0)->editLocked());
  EXPECT_EQ(list().GetRowScript(0)->sourceText(), QStringLiteral("Ext.Print 1"));
}

TEST_F(ProjectScriptsTest, NothingIsAddedWhileTheSchedulerRuns) {
  // While the scheduler runs, adding is refused without any message, and the command states report
  // not idle.
  project->setSchedulerRunning(true);
  EXPECT_FALSE(add(QStringLiteral("a.vbs")));
  EXPECT_EQ(list().count(), 0);
  EXPECT_TRUE(prompts.records.empty());
  EXPECT_FALSE(project->commandStates().idle);
}

TEST_F(ProjectScriptsTest, UnreadableFileAddsNothing) {
  // A file that cannot be read adds no row and does not use up an instance number.
  EXPECT_FALSE(project->AddIxoScript(path(QStringLiteral("missing.vbs")), {}, true, false, false, {}));
  EXPECT_EQ(list().count(), 0);
  EXPECT_TRUE(list().instances().empty());
  EXPECT_EQ(project->nextInstanceNumber(), 1);
}

TEST_F(ProjectScriptsTest, GetIxoScriptMatchesExactly) {
  ASSERT_TRUE(add(QStringLiteral("Case.vbs")));
  EXPECT_NE(list().GetIxoScript(path("Case.vbs")), nullptr);
  // Lookup by path is case-sensitive, even though sorting ignores case.
  EXPECT_EQ(list().GetIxoScript(path("case.vbs")), nullptr);
}

TEST_F(ProjectScriptsTest, EditCommandsActOnTheSelection) {
  for (const char* name : {"a.vbs", "b.vbs", "c.vbs", "d.vbs"}) ASSERT_TRUE(add(QString::fromLatin1(name)));
  // Rows 1 and 2 are selected; the selection starts at row 2, which becomes the current row.
  list().setSelection(2, 1);  // upwards
  // Every row started ticked, so the toggle unticks the two selected rows, and checkedTick ends up
  // false.
  project->toggleCheckedOfSelected();
  EXPECT_FALSE(project->checkedTick);
  const QStringList checked{list().text(0, ScriptList::Checked), list().text(1, ScriptList::Checked),
                            list().text(2, ScriptList::Checked), list().text(3, ScriptList::Checked)};
  EXPECT_EQ(checked, (QStringList{FlagText(true), FlagText(false), FlagText(false), FlagText(true)}));

  // The startup procedure is set only on the selected rows 1 and 2; row 3 keeps an empty one.
  project->setStartupOfSelected(QStringLiteral("Go"));
  EXPECT_EQ(list().GetRowScript(1)->startupProcedure(), QStringLiteral("Go"));
  EXPECT_EQ(list().text(2, ScriptList::Startup), QStringLiteral("Go"));
  EXPECT_EQ(list().text(3, ScriptList::Startup), QString());

  // Only the current row, row 2, is locked; row 1 in the selection is not.
  project->toggleLockedOfCurrent();
  EXPECT_TRUE(list().GetRowScript(2)->editLocked());
  EXPECT_FALSE(list().GetRowScript(1)->editLocked());
  EXPECT_EQ(list().text(2, ScriptList::Locked), FlagText(true));
  EXPECT_TRUE(project->currentRowView().locked);
}

TEST_F(ProjectScriptsTest, ManagerFindsScriptsByPositionAndName) {
  for (const char* name : {"b.vbs", "c.vbs"}) ASSERT_TRUE(add(QString::fromLatin1(name)));
  // The same c.vbs is added a second time with startup "Other", which makes two rows for one file.
  ASSERT_TRUE(project->AddIxoScript(path("c.vbs"), QStringLiteral("Other"), true, false, false, {}));
  const QString c = path("c.vbs");
  // %1 is c.vbs's exact path and %2 is the same path in uppercase.
  const QString probe = QStringLiteral(
                            "Ext.Print Mgr.Count\r\n"
                            "Ext.Print TypeName(Mgr.Script(0)) & \",\" & TypeName(Mgr.Script(Mgr.Count + 1))\r\n"
                            "Ext.Print Mgr.Script(\"2\").StartupProcedure & \"|\" & Mgr.Script(2).StartupProcedure\r\n"
                            "Ext.Print Mgr.Script(\"%1\").StartupProcedure\r\n"
                            "Ext.Print TypeName(Mgr.Script(\"%2\"))\r\n"
                            "Ext.Print Mgr.Script(1).FileName\r\n"
                            "Ext.Print Mgr.Path & \"|\" & Mgr.FileName\r\n")
                            .arg(c, c.toUpper());
  // a.vbs sorts first, so the rows are a, b, c and c, and Mgr.Count is 4.
  ASSERT_TRUE(add(QStringLiteral("a.vbs"), probe));  // sorts first: Script(1) is now a.vbs
  const QStringList out = run(*list().GetIxoScript(path("a.vbs")));
  ASSERT_EQ(out.size(), 7) << out.join(u'\n').toStdString();
  EXPECT_EQ(out[0], QStringLiteral("4"));
  // Script indexes are 1-based, so both 0 and Count + 1 give Nothing.
  EXPECT_EQ(out[1], QStringLiteral("Nothing,Nothing"));
  // A numeric string such as "2" selects the same row as the number 2.
  EXPECT_EQ(out[2], QStringLiteral("|"));  // row 2 is b.vbs, without a procedure
  EXPECT_EQ(out[3], QStringLiteral("Other"));  // of two rows with the same file, the lower one
  // The uppercase path finds nothing, because lookup by name is exact.
  EXPECT_EQ(out[4], QStringLiteral("Nothing"));
  EXPECT_EQ(out[5], path("a.vbs"));
  // With no project file, both Mgr.Path and Mgr.FileName are empty, which prints just the "|".
  EXPECT_EQ(out[6], QStringLiteral("|"));  // no project file yet

  ASSERT_TRUE(project->SaveProject(path("p.ixp")));
  ASSERT_TRUE(add(QStringLiteral("where.vbs"), QStringLiteral("Ext.Print Mgr.Path & \"|\" & Mgr.FileName")));
  const QStringList after = run(*list().GetIxoScript(QStringLiteral(".\\where.vbs")));
  // After the save, Mgr.Path is the project folder with a trailing slash and Mgr.FileName is
  // "p.ixp".
  EXPECT_EQ(after.value(0), folder.path() + QStringLiteral("/|p.ixp"));
}

TEST_F(ProjectScriptsTest, EveryScriptSeesTheNamedObjects) {
  // A ticked object named "Shared" is set up before the script is added, so the script sees it
  // under that name.
  project->m_colObjects.add(makeRef<clsObject>());
  clsObject& shared = *project->m_colObjects.items()[0];
  shared.m_strUserName = QStringLiteral("Shared");
  shared.m_bChecked = true;
  shared.m_Object = ObjectRef(makeRef<clsEventSetting>());
  ASSERT_TRUE(add(QStringLiteral("a.vbs"),
                  QStringLiteral("Ext.Print TypeName(Ixo) & TypeName(Mgr) & TypeName(Shared) & TypeName(Pnl) & "
                                 "TypeName(Csv)\r\nShared.VarsID = \"12\"\r\n")));
  IxoScript& script = *list().GetRowScript(0);
  // Every script sees Ixo, Mgr, Pnl and Csv, plus each ticked named object; their type names are
  // printed one after another.
  EXPECT_EQ(run(script).value(0), QStringLiteral("EngineContextclsTarvixclsEventSettingclsScrPanelclsDataSheet"));
  // The script's assignment reached the very object the project holds.
  EXPECT_EQ(static_cast<clsEventSetting&>(*shared.m_Object).m_strVarsID, QStringLiteral("12"));
  EXPECT_TRUE(project->CloseProject());
  // Closing the project drops the object along with the instances.
  EXPECT_FALSE(shared.m_Object);  // withdrawn and dropped with the instances
}

TEST_F(ProjectScriptsTest, PublishedClassesAreCreatableByName) {
  ASSERT_TRUE(add(QStringLiteral("a.vbs"),
                  QStringLiteral("Set m = CreateObject(\"Tarvix.clsTarvix\")\r\n"
                                 "Ext.Print m.Count & \",\" & TypeName(m.Script(1))\r\n"
                                 "Set e = CreateObject(\"Tarvix.clsEventSetting\")\r\n"
                                 "e.VarsID = \"5\" : e.Handler = \"H\"\r\n"
                                 "Set c = e.Clone() : e.Clear\r\n"
                                 "Ext.Print c.m_strVarsID & c.m_strHandlerName & \",\" & e.VarsID\r\n"
                                 "Set o = CreateObject(\"Tarvix.clsObject\")\r\n"
                                 "o.m_strUserName = \"Q\" : o.m_bChecked = True\r\n"
                                 "Ext.Print o.m_strUserName & o.m_bChecked\r\n"
                                 "Ext.Print TypeName(CreateObject(\"Tarvix.clsDataSheet\"))\r\n"
                                 "On Error Resume Next\r\n"
                                 "Set p = CreateObject(\"Tarvix.clsScrPanel\")\r\n"
                                 "Ext.Print Err.Number\r\n")));
  // Clone copies the setting before Clear empties e, so c keeps "5" and "H" while e.VarsID is
  // empty. Creating clsScrPanel fails with error 429.
  EXPECT_EQ(run(*list().GetRowScript(0)),
            (QStringList{QStringLiteral("1,IxoScript"), QStringLiteral("5H,"), QStringLiteral("QTrue"),
                         QStringLiteral("clsDataSheet"), QStringLiteral("429")}));
}

TEST_F(ProjectScriptsTest, TickedQdbObjectIsSharedWithEveryScript) {
  writeScript(QStringLiteral("writer.vbs"),
              QStringLiteral("Qdb.Open Mgr.Path & \"q.db\"\r\nQdb.Execute \"CREATE TABLE t (n)\"\r\n"
                             "Qdb.Execute \"INSERT INTO t VALUES (?)\", 7\r\n"));
  writeScript(QStringLiteral("reader.vbs"),
              QStringLiteral("Ext.Print Qdb.Path & \"|\" & Qdb.Query(\"SELECT n FROM t\")(0, 0)\r\n"));
  // The Properties section declares a ticked Qdb object that also has the menu flag set.
  const QString file = writeFile(QStringLiteral("q.ixp"),
                                 "[grdScripts(1)]\r\nFile=.\\writer.vbs\r\n[grdScripts(2)]\r\nFile=.\\reader.vbs\r\n"
                                 "[Properties]\r\nObjectSharedName1=Qdb\r\nObjectClassName1=IxoSQL.IxoSQLEngine\r\n"
                                 "ObjectDescription1=Query database\r\nObjectChecked1=True\r\nObjectAddtoMenu1=True\r\n"
                                 "ObjectCount=1\r\n");
  ASSERT_TRUE(project->OpenProject(file));
  ASSERT_EQ(project->objectMenu().size(), 1);
  // The menu caption is the object's description.
  EXPECT_EQ(project->objectMenu()[0].caption, QStringLiteral("Query database"));
  run(*list().GetIxoScript(QStringLiteral(".\\writer.vbs")));
  // The reader sees the row written by the writer through the same Qdb object, with its database
  // at q.db in the project folder.
  EXPECT_EQ(run(*list().GetIxoScript(QStringLiteral(".\\reader.vbs"))),
            QStringList{path("q.db") + QStringLiteral("|7")});
}

TEST_F(ProjectScriptsTest, PanelIsReadOnlyForModeAndRenewedOnClose) {
  ASSERT_TRUE(add(QStringLiteral("a.vbs"),
                  QStringLiteral("On Error Resume Next\r\nPnl.Mode = 0\r\nExt.Print Err.Number\r\n"
                                 "Ext.Print Pnl.Mode\r\n")));
  const QStringList out = run(*list().GetRowScript(0));
  // Assigning Pnl.Mode raises error 438, because Mode can be read but not set.
  EXPECT_EQ(out.value(0), QStringLiteral("438"));
  engine::Dialdeck* before = project->m_objPanel();
  EXPECT_TRUE(project->CloseProject());
  EXPECT_NE(project->m_objPanel(), nullptr);
  // Closing replaces the panel with a new, non-null object.
  EXPECT_NE(project->m_objPanel(), before);
}

TEST_F(ProjectScriptsTest, DispatcherIsInstalledOnOpenAndCallsTheHandler) {
  writeScript(QStringLiteral("handler.vbs"), QStringLiteral("Sub OnThree\r\n Vars(4).Value = Vars(3).Value * 2\r\nEnd Sub\r\n"));
  writeScript(QStringLiteral("other.vbs"));
  const QString file = writeFile(QStringLiteral("events.ixp"),
                                 "[grdScripts(1)]\r\nFile=.\\handler.vbs\r\n[grdScripts(2)]\r\nFile=.\\other.vbs\r\n"
                                 "[Event]\r\nScriptName=.\\handler.vbs\r\n[Event(1)]\r\nVarsID=3\r\nHandleName=OnThree\r\n");
  ASSERT_TRUE(project->OpenProject(file));
  IxoScript* handler = list().GetIxoScript(QStringLiteral(".\\handler.vbs"));
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->startupProcedure(), QStringLiteral("Dispatcher__"));
  // Only the handler file gets the "Event" role; other scripts get an empty role.
  EXPECT_EQ(instance::role(*handler), QStringLiteral("Event"));
  EXPECT_EQ(instance::role(*list().GetIxoScript(QStringLiteral(".\\other.vbs"))), QString());

  list().setSelection(list().rowOf(handler), list().rowOf(handler));
  project->SetStartupEnabled();
  // The handler's startup procedure cannot be edited once the dispatcher is installed.
  EXPECT_FALSE(project->startupEditable());

  handler->startScript(1);
  ASSERT_TRUE(runUntil([&] { return handler->scriptState() == 1; }));
  // Setting Vars(3) to 21 makes the dispatcher run OnThree, which writes 21 * 2 = 42 to Vars(4).
  store->setValue(3, Variant(std::int32_t(21)));
  EXPECT_TRUE(runUntil([&] { return store->value(4).toLong() == 42; }));
  handler->stopScript(1);
  ASSERT_TRUE(runUntil([&] { return handler->scriptState() == 0; }));
}

TEST_F(ProjectScriptsTest, MissingHandlerFileIsLoggedWithAWarning) {
  writeScript(QStringLiteral("other.vbs"));
  const QString file = writeFile(QStringLiteral("events.ixp"),
                                 "[grdScripts(1)]\r\nFile=.\\other.vbs\r\n[Event]\r\nScriptName=.\\gone.vbs\r\n"
                                 "[Event(1)]\r\nVarsID=3\r\nHandleName=OnThree\r\n");
  // A missing handler file does not fail the open; LStr(252) is logged and shown in an Exclamation
  // box.
  ASSERT_TRUE(project->OpenProject(file));
  EXPECT_TRUE(project->log().lines().contains(LStr(252)));
  ASSERT_FALSE(prompts.records.empty());
  EXPECT_EQ(prompts.records.back().style, MsgBox::Exclamation);
}

TEST_F(ProjectScriptsTest, SavingAnUntitledScriptAsksAndCancelLeavesTheFile) {
  const QString file = path(QStringLiteral("p.ixp"));
  ASSERT_TRUE(project->SaveProject(file));
  const QByteArray before = readFile(file);
  ASSERT_TRUE(project->AddIxoScript({}, {}, true, false, false, QStringLiteral("Ext.Print 1")));
  // An empty name from the Save As dialog acts as a cancel. SaveProject returns true, the project
  // file is not written, and the project stays modified.
  prompts.files = {QString()};
  EXPECT_TRUE(project->SaveProject(file));
  EXPECT_EQ(readFile(file), before);
  EXPECT_TRUE(project->isModified());

  prompts.files = {path(QStringLiteral("named.vbs"))};
  EXPECT_TRUE(project->SaveProject(file));
  // The untitled row takes the chosen file in its relative form and is written with the inline
  // text as it was given.
  EXPECT_EQ(list().text(0, ScriptList::File), QStringLiteral(".\\named.vbs"));
  EXPECT_EQ(readFile(path(QStringLiteral("named.vbs"))), QByteArray("Ext.Print 1"));
  EXPECT_FALSE(project->isModified());
}

TEST_F(ProjectScriptsTest, SaveScriptResolvesTheRowPathAgainstTheProject) {
  ASSERT_TRUE(add(QStringLiteral("a.vbs")));
  ASSERT_TRUE(project->SaveProject(path(QStringLiteral("p.ixp"))));
  list().GetRowScript(0)->setSourceText(QStringLiteral("Ext.Print 2"));
  // The row's ".\\a.vbs" is resolved against the project folder before the script is written.
  EXPECT_TRUE(project->saveCurrentScript());
  EXPECT_EQ(readFile(path(QStringLiteral("a.vbs"))), QByteArray("Ext.Print 2"));
}

TEST_F(ProjectScriptsTest, ConfirmSaveAsksOnlyWhenSomethingChanged) {
  // Nothing has changed, so confirming asks nothing and lets the operation go on.
  EXPECT_TRUE(project->ConfirmSaveProject());
  EXPECT_TRUE(prompts.records.empty());
  ASSERT_TRUE(add(QStringLiteral("a.vbs")));
  prompts.answers = {MsgBox::Cancel};
  // Cancel stops the operation that asked.
  EXPECT_FALSE(project->ConfirmSaveProject());
  prompts.answers = {MsgBox::Yes};
  prompts.files = {QString()};  // Save As cancelled: the interrupted operation still goes on
  EXPECT_TRUE(project->ConfirmSaveProject());
  EXPECT_TRUE(project->SettingPath.isEmpty());
}

// When a project file is dropped together with other files, the project opens and the other files
// are not added as scripts.
TEST_F(ProjectScriptsTest, DroppedProjectOpensAndTheOtherFilesAreNotAdded) {
  writeScript(QStringLiteral("in.vbs"));
  const QString file = writeFile(QStringLiteral("d.ixp"), "[grdScripts(1)]\r\nFile=.\\in.vbs\r\n[Version]\r\nAppVersion=1.2\r\n");
  project->dropFiles({file, writeScript(QStringLiteral("extra.vbs"))});
  EXPECT_EQ(files(), QStringList{QStringLiteral(".\\in.vbs")});

  Project other(*varsTexts);
  other.dropFiles({writeScript(QStringLiteral("x.vbs")), path(QStringLiteral("d.ixp")), writeScript(QStringLiteral("y.vbe")),
                   path(QStringLiteral("readme.txt"))});
  // With the project file not listed first, the test expects two rows.
  EXPECT_EQ(other.scripts().count(), 2);

  const size_t shown = prompts.records.size();
  other.dropFiles({path(QStringLiteral("gone.vbs"))});
  ASSERT_EQ(prompts.records.size(), shown + 1);
  // A dropped file that does not exist gives one LFormat(136, LStr(135)) message.
  EXPECT_EQ(prompts.records.back().text, LFormat(136, LStr(135)));
}

TEST_F(ProjectScriptsTest, TheMessageLogTellsWhenScriptsStartEndAndStopByAnError) {
  ASSERT_TRUE(add(QStringLiteral("fine.vbs"), QStringLiteral("Ext.Print 1\r\n")));
  ASSERT_TRUE(add(QStringLiteral("bad.vbs"), QStringLiteral("Ext.Print 1\r\nx = 1 / 0\r\n")));
  // bad.vbs sorts before fine.vbs, so it takes row 0.
  IxoScript& bad = *list().GetRowScript(0);
  IxoScript& fine = *list().GetRowScript(1);
  const qsizetype before = project->log().lines().size();
  run(fine);
  run(bad);
  ASSERT_EQ(bad.scriptState(), -1);
  // Each line starts with the time, "hh:mm:ss".
  QStringList lines;
  // mid(8) removes the eight characters of "hh:mm:ss", so the lines compare regardless of the
  // clock.
  for (const QString& line : project->log().lines().mid(before)) lines << line.mid(8);
  const QStringList expected{
      RunLog::stateChanged(QStringLiteral("fine.vbs"), 0, 1, {}).mid(8),
      RunLog::stateChanged(QStringLiteral("fine.vbs"), 1, 0, {}).mid(8),
      RunLog::stateChanged(QStringLiteral("bad.vbs"), 0, 1, {}).mid(8),
      RunLog::stateChanged(QStringLiteral("bad.vbs"), 1, -1, bad.lastError()).mid(8),
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(bad.lastError().startsWith(QStringLiteral("Line 2: error 11"))) << bad.lastError().toStdString();
  // A log line starts with the time followed by two spaces.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  ")).match(project->log().lines().last()).hasMatch());

  // Pausing and going on again are not runs of their own.
  EXPECT_EQ(RunLog::stateChanged(QStringLiteral("x"), 1, 2, {}), QString());
  EXPECT_EQ(RunLog::stateChanged(QStringLiteral("x"), 2, 1, {}), QString());
  // Stopping from the paused state still logs a line.
  EXPECT_NE(RunLog::stateChanged(QStringLiteral("x"), 2, 0, {}), QString()) << "stopped while paused";
  // Clearing an error state (-1) back to 0 logs nothing.
  EXPECT_EQ(RunLog::stateChanged(QStringLiteral("x"), -1, 0, {}), QString()) << "an error cleared by Stop";
}

TEST_F(ProjectScriptsTest, MacroStartsItsProcedureOnlyWhenEnabledAndFound) {
  ASSERT_TRUE(add(QStringLiteral("m.vbs"), QStringLiteral("Sub Go\r\n Ext.Print \"went\"\r\nEnd Sub\r\n")));
  IxoScript& script = *list().GetRowScript(0);
  clsMacroSetting macro;
  macro.strFileName = path("m.vbs");
  macro.strStartup = QStringLiteral("Go");
  // bEnabled is still false, so Start runs nothing.
  macro.Start(list());  // disabled
  EXPECT_EQ(script.scriptState(), 0);
  macro.bEnabled = true;
  clsMacroSetting elsewhere = macro.Clone();
  elsewhere.strFileName = QStringLiteral("gone.vbs");
  // An enabled macro whose file has no row starts nothing.
  elsewhere.Start(list());
  EXPECT_EQ(script.scriptState(), 0);
  macro.Start(list());
  // The state was already 0 before the start, so the wait also needs output to tell a finished run
  // from one that never began.
  EXPECT_TRUE(runUntil([&] { return script.scriptState() == 0 && !script.output().isEmpty(); }));
  EXPECT_EQ(script.output(), QStringList{QStringLiteral("went")});
  macro.Clear();
  // Clear resets the enabled flag and the file name.
  EXPECT_FALSE(macro.bEnabled);
  EXPECT_TRUE(macro.strFileName.isEmpty());
}

TEST_F(ProjectScriptsTest, ObjectMenuListsTickedEntriesWithMenuFlag) {
  for (const auto& [name, description, checked, menu] :
       {std::tuple{"A", "", true, true}, std::tuple{"B", "Bee", true, true}, std::tuple{"C", "", false, true},
        std::tuple{"D", "", true, false}}) {
    auto object = makeRef<clsObject>();
    object->m_strUserName = QString::fromLatin1(name);
    object->m_strDescription = QString::fromLatin1(description);
    object->m_bChecked = checked;
    object->m_bAddtoMenu = menu;
    project->m_colObjects.add(object);
  }
  // Only objects that are both ticked and flagged for the menu appear: A and B. C is unticked and
  // D has no menu flag.
  project->RebuildObjectMenu();
  ASSERT_EQ(project->objectMenu().size(), 2);
  EXPECT_EQ(project->objectMenu()[0].caption, QStringLiteral("A"));
  // The caption uses the description when one is set and the shared name otherwise.
  EXPECT_EQ(project->objectMenu()[1].caption, QStringLiteral("Bee"));
  EXPECT_EQ(project->objectMenu()[1].sharedName, QStringLiteral("B"));
}

}  // namespace
}  // namespace tarvix::test
