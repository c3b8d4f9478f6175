/*
 * Tests drive IxoScript instances through their automation calls and their window: run, cycle and
 * step modes, pause and stop, error reports, the event dispatcher, locks, files, named objects and
 * scheduler weighting. Each test gets its own VarsStore, installed as the process store in SetUp
 * and removed in TearDown, so a script's Vars(n) lands in the store the assertions read. hosted()
 * builds an instance in the order a host would: SetupInstance, then AddObject exposing the root's
 * default context as Ixo, then source and startup procedure. Scripts advance only while runUntil
 * turns scheduler rounds, so every wait is bounded by a round count, not a clock.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <QTemporaryDir>
#include <functional>

#include "ErrorOf.h"
#include "SevenDispatcher.h"
#include "base/Clock.h"
#include "base/TextFile.h"
#include "dispatch/SafeArray.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/editor/ScriptEditor.h"
#include "RunUntil.h"
#include "engine/instance/EngineScheduler.h"
#include "engine/instance/IxoScript.h"
#include "engine/instance/ScriptWindow.h"
#include "engine/language/Scheduler.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "support/ScriptedPrompts.h"

namespace tarvix::engine {
namespace {


// Fixture shared by every test in this file; each test gets fresh members and a fresh temporary
// folder.
class IxoScriptTest : public ::testing::Test {
 protected:
  // One store serves the root, the process-wide store and the assertions, so all three see the
  // same slots.
  std::shared_ptr<VarsStore> store = std::make_shared<VarsStore>(QString(), 100, 50);
  // The root is built on the same store, so contexts it hands out read and write the slots the
  // tests check.
  Ref<EngineRoot> root{new EngineRoot(store)};
  // QTemporaryDir deletes its folder and contents when the fixture is destroyed.
  QTemporaryDir folder;

  // Installed before any script runs; scripts reach their Vars through this process-wide pointer.
  void SetUp() override { setProcessVarsStore(store); }
  // Cleared so no later test reaches a store owned by a fixture that has already been destroyed.
  void TearDown() override { setProcessVarsStore(nullptr); }

  // Builds an instance the way a host would; the startup procedure is optional, and without one
  // only the top level runs.
  Ref<IxoScript> hosted(const QString& source, const QString& startup = {}) {
    Ref<IxoScript> script(new IxoScript);
    // The third array element is what the priority test later raises from 32 to 128 to give an
    // instance a larger scheduler weight.
    script->call(u"SetupInstance", CallKind::Method, {makeArray({Variant(), Variant(true), Variant(32)})});
    // Exposes the default context (ContextIndex 0) to the script under the name Ixo.
    script->call(u"AddObject", CallKind::Method, {"Ixo", Variant(root->defaultContext())});
    script->setSourceText(source);
    script->setStartupProcedure(startup);
    return script;
  }

  // Writes the bytes unchanged into the temporary folder and returns the full path, ready for
  // openFile or readFileBytes.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    writeFileAtomic(path, bytes);
    return path;
  }
};

// The top level runs first, then Main. The default context prints index 0, and the window's output
// pane holds the same lines joined by newlines.
TEST_F(IxoScriptTest, RunExecutesTheTopLevelThenTheStartProcedure) {
  auto script = hosted("Ext.Print \"top\"\nSub Main()\n  Ext.Print \"main \" & Ixo.ContextIndex\nEnd Sub\n", "Main");
  // The state is 1 right after the call, so startScript only queues the run; statements execute
  // during scheduler rounds.
  script->startScript(1);
  EXPECT_EQ(script->scriptState(), 1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  EXPECT_EQ(script->output(), (QStringList{"top", "main 0"}));
  EXPECT_EQ(script->window().outputText(), "top\nmain 0");
}

// Mode 2 calls Pass again after each pass until stopScript(3) ends the cycle; slot 1 counts the
// passes.
TEST_F(IxoScriptTest, CycleRunRepeatsTheStartProcedureUntilTheCycleIsEnded) {
  auto script = hosted("Vars(2).Value = 100\nSub Pass()\n  Vars(1).Value = Vars(1).Value + 1\nEnd Sub\n", "Pass");
  script->startScript(2);
  // Waits for at least five passes, so the cycle has clearly repeated more than once.
  ASSERT_TRUE(runUntil([&] { return store->value(1).toLong() >= 5; }));
  EXPECT_EQ(script->scriptState(), 1);
  script->stopScript(3);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  const int passes = store->value(1).toLong();
  // The predicate is always false, so this just turns 20 rounds; its result is ignored. The count
  // must stay the same once the cycle has ended.
  runUntil([] { return false; }, 20);
  EXPECT_EQ(store->value(1).toLong(), passes);
  EXPECT_EQ(store->value(2).toLong(), 100);  // the top level ran once
}

// Mode 3 pauses (state 2) before each statement and marks that line in the editor; mode 1 then
// resumes to the end.
TEST_F(IxoScriptTest, StepOverStopsAfterEachStatementAndMarksTheLine) {
  auto script = hosted("a = 1\nb = 2\nc = 3\nExt.Print a + b + c\n");
  script->startScript(3);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 2; }));
  const int first = script->currentLine();
  EXPECT_GT(first, 0);
  EXPECT_EQ(script->window().editor()->executionLine(), first);
  // A second step moves exactly one line, from the a line to the b line.
  script->startScript(3);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 2 && script->currentLine() != first; }));
  EXPECT_EQ(script->currentLine(), first + 1);
  // Nothing printed yet: the Print on the last line has not been reached.
  EXPECT_TRUE(script->output().isEmpty());
  script->startScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  // After resuming in mode 1, the script prints 1 + 2 + 3.
  EXPECT_EQ(script->output(), QStringList{"6"});
}

// An endless loop: stopScript(2) pauses it mid-loop, startScript(1) resumes it, and stopScript(1)
// stops it at once.
TEST_F(IxoScriptTest, PauseAndStopASpinningScript) {
  auto script = hosted("Do\n  Vars(3).Value = Vars(3).Value + 1\nLoop\n");
  script->startScript(1);
  ASSERT_TRUE(runUntil([&] { return store->value(3).toLong() > 10; }));
  // Mode 2 of stopScript pauses instead of stopping; a few rounds later the state must still be 2.
  script->stopScript(2);
  runUntil([] { return false; }, 3);
  EXPECT_EQ(script->scriptState(), 2);
  // The counter must not move over ten more rounds while paused.
  const int count = store->value(3).toLong();
  runUntil([] { return false; }, 10);
  EXPECT_EQ(store->value(3).toLong(), count);
  // GetScriptStates returns an array: element 3 holds the script state, and element 4 is at least
  // 1 while paused and 0 once stopped.
  const Variant states = script->call(u"Execute", CallKind::Method, {"GetScriptStates"});
  EXPECT_EQ(states.rawArray().data()[3].toLong(), 2);
  EXPECT_GE(states.rawArray().data()[4].toLong(), 1);

  script->startScript(1);
  // Resuming continues the same loop, so the counter climbs past its paused value.
  ASSERT_TRUE(runUntil([&] { return store->value(3).toLong() > count; }));
  EXPECT_EQ(script->scriptState(), 1);
  // stopScript(1) takes effect synchronously: the state is 0 without turning any rounds.
  script->stopScript(1);
  EXPECT_EQ(script->scriptState(), 0);
  EXPECT_EQ(script->call(u"Execute", CallKind::Method, {"GetScriptStates"}).rawArray().data()[4].toLong(), 0);
}

TEST_F(IxoScriptTest, ErrorsStopTheScriptWithTheirLine) {
  // Each case gives a failing source, the error number expected in the report (0 skips that check)
  // and the line the report must name.
  struct Case {
    QString source;
    int number;
    int line;
  };
  const std::vector<Case> cases{
      {"x = 1\nIf x Then\nEnd Sub\n", 0, 3},   // compile error: the script never starts
      {"x = 1\ny = 2\nz = x / 0\n", 11, 3},
      {"Vars(0).Value = 1\n", 9, 1},
      {"Ixo.NoSuchMember\n", 438, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.toStdString());
    auto script = hosted(c.source);
    script->startScript(1);
    // State -1 is the error stop; the case with a compile error reaches it without running any
    // statement.
    ASSERT_TRUE(runUntil([&] { return script->scriptState() == -1; }));
    EXPECT_EQ(script->currentLine(), c.line);
    ASSERT_FALSE(script->output().isEmpty());
    // The report is the last output line, in the form "Line N: error ...".
    const QString report = script->output().last();
    EXPECT_TRUE(report.startsWith(QStringLiteral("Line %1: error ").arg(c.line))) << report.toStdString();
    // Only the compile-error case has number 0, so only its number check is skipped.
    if (c.number) {
      EXPECT_TRUE(report.contains(QStringLiteral("error %1:").arg(c.number))) << report.toStdString();
    }
    // The window's output pane must end with the same report the output list holds.
    EXPECT_TRUE(script->window().outputText().endsWith(report));
    // Stopping an errored instance returns it to state 0, ready for another start.
    script->stopScript(1);
    EXPECT_EQ(script->scriptState(), 0);
  }
}

// A startup procedure that does not exist fails inside startScript itself: the state is -1 without
// any rounds, and the report carries error 35.
TEST_F(IxoScriptTest, AStartProcedureThatDoesNotExistIsAnError) {
  auto script = hosted("Sub Main()\nEnd Sub\n", "Missing");
  script->startScript(1);
  EXPECT_EQ(script->scriptState(), -1);
  EXPECT_TRUE(script->output().last().contains("error 35"));
}

// The handler runs the dispatcher from the module text as its startup procedure in the Event role;
// a second instance writing Vars(7) makes it call OnSeven.
TEST_F(IxoScriptTest, TheDispatcherInOneInstanceCallsTheHandlerWhenAnotherWritesVars) {
  auto handler = hosted("Sub OnSeven()\n  Ext.Print \"seven is \" & Vars(7).Value\nEnd Sub\n");
  // PutModuleText adds code beside the source text; this is where Dispatcher__ comes from.
  handler->call(u"Execute", CallKind::Method, {"PutModuleText", kSevenDispatcher});
  handler->call(u"StartupProcedure", CallKind::PropertyLet, {"Dispatcher__"});
  handler->call(u"ScriptRole", CallKind::PropertyLet, {"Event"});
  // Locks the startup choice in the window; the host has already set it by property.
  handler->call(u"Execute", CallKind::Method, {"LockStartup"});
  handler->startScript(1);

  auto writer = hosted("Vars(7).Value = 42\n");
  writer->startScript(1);
  // Waits until the handler has printed exactly once for the first write.
  ASSERT_TRUE(runUntil([&] { return handler->output().size() == 1; }));
  EXPECT_EQ(handler->output().first(), "seven is 42");
  // The change flag on slot 7 is expected to be clear once the handler has dealt with the write.
  EXPECT_FALSE(store->changed(7));
  // The handler keeps running to wait for further changes, while the writer has finished its
  // single line.
  EXPECT_EQ(handler->scriptState(), 1);
  EXPECT_EQ(writer->scriptState(), 0);

  // A second run of the writer must reach the handler again, making a second output line.
  writer->startScript(1);
  ASSERT_TRUE(runUntil([&] { return handler->output().size() == 2; }));
  handler->stopScript(1);

  handler->call(u"Execute", CallKind::Method, {"PutModuleText", ""});
  handler->startScript(1);
  EXPECT_EQ(handler->scriptState(), -1);  // Dispatcher__ went with the module text
}

// An error inside the module text is reported with "Module text line N" instead of "Line N"; here
// Vars(500) on the module's second line fails with error 9.
TEST_F(IxoScriptTest, AnErrorInTheModuleTextNamesTheModule) {
  auto script = hosted("Sub Handler()\nEnd Sub\n", "Dispatcher__");
  // The module text uses CRLF line ends, and its line count must still come out as 2.
  script->call(u"Execute", CallKind::Method, {"PutModuleText", "Sub Dispatcher__()\r\n  Vars(500).Changed = False\r\nEnd Sub"});
  script->startScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == -1; }));
  EXPECT_TRUE(script->output().last().startsWith("Module text line 2: error 9")) << script->output().last().toStdString();
}

// Window members and locks through automation: Show and Hide, EditLocked, startup locking, item
// enabling by id, ScriptRole and the system mark.
TEST_F(IxoScriptTest, LocksRolesAndTheSystemMark) {
  auto script = hosted("Sub Main()\nEnd Sub\n");
  ScriptWindow& window = script->window();
  script->call(u"Show", CallKind::Method);
  EXPECT_TRUE(window.isVisible());
  script->call(u"Hide", CallKind::Method);
  EXPECT_FALSE(window.isVisible());
  // EditLocked is both readable and writable, and it makes the editor read-only.
  script->call(u"EditLocked", CallKind::PropertyLet, {true});
  EXPECT_TRUE(script->call(u"EditLocked", CallKind::PropertyGet).toBool());
  EXPECT_TRUE(window.editor()->isReadOnly());

  EXPECT_TRUE(window.startupBox()->isEnabled());
  script->call(u"Execute", CallKind::Method, {"LockStartup"});
  EXPECT_FALSE(window.startupBox()->isEnabled());
  // LockStartup only disables the window's box; the StartupProcedure property still sets the
  // procedure.
  script->call(u"StartupProcedure", CallKind::PropertyLet, {"Main"});  // the host still may
  EXPECT_EQ(script->startupProcedure(), "Main");
  script->call(u"Execute", CallKind::Method, {"UnlockStartup"});
  EXPECT_TRUE(window.startupBox()->isEnabled());
  // "tlbar.startup" names the same startup box, so disabling the item disables the box again.
  script->call(u"SetItemEnabled", CallKind::Method, {"tlbar.startup", false});
  EXPECT_FALSE(window.startupBox()->isEnabled());
  script->call(u"SetItemEnabled", CallKind::Method, {"menu.file.exit", false});
  EXPECT_FALSE(window.command("menu.file.exit")->isEnabled());
  // An unknown item id raises error 5.
  EXPECT_EQ(errorOf([&] { script->call(u"SetItemEnabled", CallKind::Method, {"menu.bogus", false}); }), 5);

  script->call(u"ScriptRole", CallKind::PropertyLet, {"Event"});
  EXPECT_EQ(script->call(u"ScriptRole", CallKind::PropertyGet).toString(), "Event");
  // The system mark starts false, and PutSystem sets what GetSystem returns.
  EXPECT_FALSE(script->call(u"Execute", CallKind::Method, {"GetSystem"}).toBool());
  script->call(u"Execute", CallKind::Method, {"PutSystem", true});
  EXPECT_TRUE(script->call(u"Execute", CallKind::Method, {"GetSystem"}).toBool());
  // Unknown Execute words and a StartScript mode of 4 both raise error 5.
  EXPECT_EQ(errorOf([&] { script->call(u"Execute", CallKind::Method, {"Reboot"}); }), 5);
  EXPECT_EQ(errorOf([&] { script->call(u"StartScript", CallKind::Method, {4}); }), 5);
}

// An instance makes its window when first shown; until then it keeps what the
// window is to show, and the window starts from all of it.
TEST_F(IxoScriptTest, TheWindowIsMadeWhenFirstShownWithTheStateSetBefore) {
  const QString path = writeFile("state.vbs", "Ext.Print \"hello\"\nSub Main()\n  x = 1 / 0\nEnd Sub\n");
  auto script = hosted("");
  ASSERT_TRUE(script->openFile(path));
  script->call(u"StartupProcedure", CallKind::PropertyLet, {"Main"});
  script->call(u"EditLocked", CallKind::PropertyLet, {true});
  // The id is given in capitals here but checked in lower case below, so item ids are matched
  // without regard to case.
  script->call(u"SetItemEnabled", CallKind::Method, {"MENU.FILE.EXIT", false});
  script->call(u"SetItemEnabled", CallKind::Method, {"tlbar.startup", false});
  // Unknown ids are refused even before any window exists.
  EXPECT_EQ(errorOf([&] { script->call(u"SetItemEnabled", CallKind::Method, {"menu.bogus", false}); }), 5);
  script->call(u"Hide", CallKind::Method);
  script->startScript(1);
  // Opening, locking, item changes, Hide and a failed run must all leave the window unmade.
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == -1; }));
  EXPECT_EQ(script->currentLine(), 3);
  EXPECT_FALSE(script->hasWindow());

  // Show makes the window; everything checked below was set before the window existed.
  script->call(u"Show", CallKind::Method);
  ASSERT_TRUE(script->hasWindow());
  ScriptWindow& window = script->window();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.sourceText(), script->sourceText());
  EXPECT_TRUE(window.windowTitle().contains(path));
  EXPECT_EQ(window.startupBox()->currentText(), "Main");
  EXPECT_TRUE(window.editor()->isReadOnly());
  EXPECT_FALSE(window.command("menu.file.exit")->isEnabled());
  // Only the item named was disabled; Save keeps its default state.
  EXPECT_TRUE(window.command("menu.file.save")->isEnabled());
  EXPECT_FALSE(window.startupBox()->isEnabled());
  // Two outputs: "hello" from the top level, then the error report from Main.
  EXPECT_EQ(script->output().size(), 2);
  EXPECT_EQ(window.outputText(), script->output().join('\n'));
  // The output pane is found as the QPlainTextEdit that is not the editor.
  const auto panes = window.findChildren<QPlainTextEdit*>();
  const auto pane = std::find_if(panes.begin(), panes.end(), [&](QPlainTextEdit* p) { return p != window.editor(); });
  ASSERT_NE(pane, panes.end());
  EXPECT_TRUE((*pane)->document()->toHtml().contains("#c00000"));  // the error report keeps its colour
  // The error line stays marked in the editor after the script has stopped with an error.
  EXPECT_EQ(window.editor()->executionLine(), 3);
  // A script stopped by an error offers Start but not Pause.
  EXPECT_TRUE(window.command("tlbar.start")->isEnabled());
  EXPECT_FALSE(window.command("tlbar.pause")->isEnabled());
}

// AddObject names take effect at the next start; a name that differs only in case replaces the
// earlier object, and RemoveObject withdraws it.
TEST_F(IxoScriptTest, NamedObjectsAreSeenFromTheNextStartAndCanBeWithdrawn) {
  auto script = hosted("Ext.Print Ixo.ContextIndex\n");
  // A second context on the root, whose ContextIndex is 1.
  const Variant second = root->call(u"AddContext", CallKind::Method, {"", ""});
  const Variant returned = script->call(u"AddObject", CallKind::Method, {"ixo", second});
  // AddObject returns the very object it was given.
  EXPECT_EQ(returned.rawObject(), second.rawObject());
  script->startScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  // Printing 1 shows "ixo" replaced the Ixo that hosted() added.
  EXPECT_EQ(script->output(), QStringList{"1"});

  script->call(u"RemoveObject", CallKind::Method, {"Ixo"});
  script->startScript(1);
  // With Ixo withdrawn, the reference to Ixo.ContextIndex makes the run fail.
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == -1; }));
  // A plain number is not an object, so AddObject raises 424.
  EXPECT_EQ(errorOf([&] { script->call(u"AddObject", CallKind::Method, {"X", 5}); }), 424);
}

// openFile turns CRLF into LF in sourceText, and saveFile writes the file's own line ends back.
TEST_F(IxoScriptTest, FilesKeepTheirLineEndsAndAreSavedAsUtf8) {
  IxoScript script;
  // Both a missing path and a directory are refused, and the file name stays empty.
  EXPECT_FALSE(script.openFile(folder.filePath("missing.vbs")));
  EXPECT_FALSE(script.openFile(folder.path()));
  EXPECT_EQ(script.fileName(), "");

  const QString crlf = writeFile("crlf.vbs", "a = 1\r\nb = 2\r\n");
  ASSERT_TRUE(script.openFile(crlf));
  EXPECT_EQ(script.sourceText(), "a = 1\nb = 2\n");
  EXPECT_EQ(script.fileName(), crlf);
  // Saving the unedited text restores the CRLF line ends byte for byte.
  ASSERT_TRUE(script.saveFile(crlf));
  EXPECT_EQ(readFileBytes(crlf), QByteArray("a = 1\r\nb = 2\r\n"));

  const QString lf = writeFile("lf.vbs", "Ext.Print \"caf\xe9\"\n");  // Windows-1252, not UTF-8
  ASSERT_TRUE(script.openFile(lf));
  // The byte that is not valid UTF-8 is read as é, so the text shows the intended character.
  EXPECT_EQ(script.sourceText(), QString::fromUtf8("Ext.Print \"caf\xc3\xa9\"\n"));
  // Unedited, it is copied as it is; edited, its text is written as UTF-8.
  const QString copy = folder.filePath("copy.vbs");
  ASSERT_TRUE(script.saveFile(copy));
  EXPECT_EQ(readFileBytes(copy), QByteArray("Ext.Print \"caf\xe9\"\n"));
  script.setSourceText(QString::fromUtf8("Ext.Print \"caf\xc3\xa9!\"\n"));
  const QString edited = folder.filePath("edited.vbs");
  ASSERT_TRUE(script.saveFile(edited));
  EXPECT_EQ(readFileBytes(edited), QByteArray("Ext.Print \"caf\xc3\xa9!\"\n"));
  EXPECT_EQ(script.fileName(), edited);
  EXPECT_FALSE(script.fileNameChanged());  // the host chose that path itself
  // Saving into a folder that does not exist fails.
  EXPECT_FALSE(script.saveFile(folder.filePath("no/folder/x.vbs")));
}

// A .VBE extension, here in capitals, marks a script as encoded: its plain text is read as is, and
// the instance comes up edit-locked.
TEST_F(IxoScriptTest, EncodedScriptsAreReadAsTextAndLocked) {
  IxoScript script;
  ASSERT_TRUE(script.openFile(writeFile("secret.VBE", "Ext.Print 1\n")));
  EXPECT_TRUE(script.editLocked());
  EXPECT_EQ(script.sourceText(), "Ext.Print 1\n");
}

// Save on an untitled script asks for a name through ScriptedPrompts; a name chosen in the window
// sets FileNameChanged, unlike a host's saveFile.
TEST_F(IxoScriptTest, SaveAsInTheWindowChangesTheFileNameAndFlagsIt) {
  test::ScriptedPrompts prompts;
  auto script = hosted("");
  // Text set by the host has its CRLF turned into LF, as the getter shows.
  script->call(u"SourceText", CallKind::PropertyLet, {"Ext.Print 1\r\n"});
  EXPECT_EQ(script->call(u"SourceText", CallKind::PropertyGet).toString(), "Ext.Print 1\n");
  EXPECT_EQ(script->call(u"FileName", CallKind::PropertyGet).toString(), "");
  const QString target = folder.filePath("named.vbs");
  prompts.files = {target};
  script->window().command("menu.file.save")->trigger();  // untitled: Save asks for a name
  EXPECT_EQ(script->fileName(), target);
  EXPECT_TRUE(script->call(u"FileNameChanged", CallKind::PropertyGet).toBool());
  // GetScriptStates also reports the flag in element 0 and the file name in element 1.
  const Variant states = script->call(u"Execute", CallKind::Method, {"GetScriptStates"});
  EXPECT_TRUE(states.rawArray().data()[0].toBool());
  EXPECT_EQ(states.rawArray().data()[1].toString(), target);
  // The host clears the flag by writing the property.
  script->call(u"FileNameChanged", CallKind::PropertyLet, {false});
  EXPECT_FALSE(script->fileNameChanged());
  EXPECT_EQ(readFileBytes(target), QByteArray("Ext.Print 1\n")) << "a new script file gets LF line ends";

  // An empty answer stands for a cancelled dialog: the name and flag stay as they were.
  prompts.files = {QString()};  // cancelled
  script->window().command("menu.file.saveas")->trigger();
  EXPECT_EQ(script->fileName(), target);
  EXPECT_FALSE(script->fileNameChanged());
}

// The editor's text, not the text set through hosted(), is what the next start runs.
TEST_F(IxoScriptTest, EditsInTheWindowAreWhatRuns) {
  auto script = hosted("Ext.Print 1\n");
  script->window().editor()->setPlainText("Ext.Print 2\n");
  script->startScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  EXPECT_EQ(script->output(), QStringList{"2"});
}

// A clock that stands still leaves the statement count as the only slice
// limit, so the shares show without timing noise.
TEST_F(IxoScriptTest, PriorityClassWeightsTheShareOfTheScheduler) {
  // The clock stays still during the run; the local clock is uninstalled again before the test
  // ends.
  ManualClock stillClock;
  setClock(&stillClock);
  // Each instance counts up its own slot, 10 or 11, endlessly.
  const QString spin = "Do\n  Vars(%1).Value = Vars(%1).Value + 1\nLoop\n";
  auto normal = hosted(spin.arg(10));
  auto high = hosted(spin.arg(11));
  // Raising the class from 32 to 128 must give this instance a larger scheduler weight.
  high->call(u"SetupInstance", CallKind::Method, {makeArray({Variant(), Variant(true), Variant(128)})});
  EXPECT_GT(high->weight(), normal->weight());
  normal->startScript(1);
  high->startScript(1);
  runUntil([] { return false; }, 40);
  normal->stopScript(1);
  high->stopScript(1);
  // qMax keeps the divisor at least 1 if the normal script never ran. For example, 2000 counts
  // against 1000 give 2.0, inside the 0.05 allowed.
  const double ratio = store->value(11).toDouble() / qMax(1.0, store->value(10).toDouble());
  // Uninstalled before the checks, since stillClock is destroyed when the test returns.
  setClock(nullptr);
  EXPECT_NEAR(ratio, 2.0, 0.05) << store->value(11).toDouble() << " vs " << store->value(10).toDouble();
}

}  // namespace
}  // namespace tarvix::engine
