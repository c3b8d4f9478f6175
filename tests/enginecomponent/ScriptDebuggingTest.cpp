// Debugging through a script instance and its window: breakpoints from the
// margin and F9, the step commands, the panes of a paused script, pause on
// error, and the members other programs use.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTreeWidget>
#include <functional>

#include "dispatch/SafeArray.h"
#include "engine/editor/ScriptEditor.h"
#include "engine/instance/BreakpointDialog.h"
#include "engine/instance/DebugPanes.h"
#include "RunUntil.h"
#include "engine/instance/EngineScheduler.h"
#include "engine/instance/IxoScript.h"
#include "engine/instance/ScriptWindow.h"
#include "engine/language/Scheduler.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "engine/texts/EngineTexts.h"
#include "support/ModalDialog.h"

namespace tarvix::engine {
namespace {


// Collects one column's text from each top-level row of a tree, in row order.
QStringList column(const QTreeWidget* tree, int column) {
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(column);
  return texts;
}

const char* kSource =
    "Sub Work(n)\n"           // 1
    "  Dim twice : twice = 0\n"  // 2
    "  twice = n * 2\n"       // 3
    "  Ext.Print twice\n"     // 4
    "End Sub\n"               // 5
    "total = 1\n"             // 6
    "Work 21\n"               // 7
    "Ext.Print \"done\"\n";  // 8

// Fixture giving each test a fresh instance holding kSource, with the process store installed.
class ScriptDebugging : public ::testing::Test {
 protected:
  void SetUp() override {
    setProcessVarsStore(store);
    script->setSourceText(QString::fromUtf8(kSource));
  }
  void TearDown() override {
    // Stops any paused script before the process store is cleared.
    script->stopScript(1);
    setProcessVarsStore(nullptr);
  }
  // True only if the script pauses and is then on exactly that line; waits at most runUntil's
  // default number of rounds.
  bool pausedAt(int line) {
    return runUntil([&] { return script->scriptState() == 2; }) && script->currentLine() == line;
  }

  std::shared_ptr<VarsStore> store = std::make_shared<VarsStore>(QString(), 100, 50);
  Ref<IxoScript> script{new IxoScript};
};

// Breakpoints toggle from the margin and from F9 at the caret; a pause fills the stack, variable
// and watch panes, and edits there act on the selected frame.
TEST_F(ScriptDebugging, TheMarginAndF9ToggleBreakpointsThatPauseTheScript) {
  ScriptWindow& window = script->window();
  emit window.editor()->marginClicked(3);
  EXPECT_EQ(script->breakpointLines(), QList<int>{3});
  EXPECT_EQ(window.editor()->breakpointLines(), QList<int>{3});
  QTextCursor caret(window.editor()->document()->findBlockByNumber(7));
  window.editor()->setTextCursor(caret);
  window.command("tlbar.breakpoint")->trigger();  // F9 on line 8
  EXPECT_EQ(script->breakpointLines(), (QList<int>{3, 8}));
  window.command("tlbar.breakpoint")->trigger();
  EXPECT_EQ(script->breakpointLines(), QList<int>{3});

  window.command("tlbar.start")->trigger();
  ASSERT_TRUE(pausedAt(3));
  EXPECT_EQ(window.editor()->executionLine(), 3);
  EXPECT_TRUE(window.command("tlbar.continue")->isEnabled());
  EXPECT_EQ(column(window.debugPanes()->stackView(), 0), (QStringList{"Work", engineTexts().topLevelCode}));
  EXPECT_EQ(column(window.debugPanes()->stackView(), 1), (QStringList{"3", "7"}));
  const QStringList names = column(window.debugPanes()->variablesView(), 0);
  // Work's locals come first, the globals after them.
  EXPECT_EQ(names.mid(0, 2), (QStringList{"n", "twice"}));
  EXPECT_TRUE(names.contains("total"));

  // The caller's frame: its line is marked, its variables shown.
  QTreeWidget* stack = window.debugPanes()->stackView();
  // Selecting the caller's frame marks its line and shows only that frame's variables.
  stack->setCurrentItem(stack->topLevelItem(1));
  EXPECT_EQ(window.editor()->executionLine(), 7);
  EXPECT_FALSE(column(window.debugPanes()->variablesView(), 0).contains("n"));
  stack->setCurrentItem(stack->topLevelItem(0));

  // A watch, an immediate statement and a typed value, all in Work's frame.
  QTreeWidget* watch = window.debugPanes()->watchView();
  // Typing into the empty watch row adds a new empty row and shows 21 + 1.
  watch->topLevelItem(0)->setText(0, "n + total");
  ASSERT_TRUE(runUntil([&] { return watch->topLevelItemCount() == 2; }, 20));
  EXPECT_EQ(watch->topLevelItem(0)->text(2), "22");
  window.debugPanes()->immediateLine()->setText("n = n + 1");
  emit window.debugPanes()->immediateLine()->returnPressed();
  // The immediate statement raises n to 22, and the watch is evaluated again to 23.
  EXPECT_EQ(watch->topLevelItem(0)->text(2), "23");
  QTreeWidget* variables = window.debugPanes()->variablesView();
  variables->topLevelItem(0)->setText(2, "not a number");  // n keeps its Integer type: refused
  // Only the first five characters are compared, because the full message takes more than the
  // name.
  EXPECT_TRUE(window.outputText().contains(engineTexts().valueRefused.arg("n", "").left(5)));
  QCoreApplication::processEvents();
  // The refused cell shows n's value again once events are processed.
  EXPECT_EQ(variables->topLevelItem(0)->text(2), "22");
  variables->topLevelItem(0)->setText(2, "50");
  QCoreApplication::processEvents();

  // With n set to 50, Work prints 100; after the end the stack pane is empty.
  window.command("tlbar.continue")->trigger();
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  EXPECT_TRUE(script->output().contains("100"));
  EXPECT_EQ(window.debugPanes()->stackView()->topLevelItemCount(), 0);
}

TEST_F(ScriptDebugging, StepCommandsAndRunToCursor) {
  ScriptWindow& window = script->window();
  window.command("tlbar.stepinto")->trigger();  // starts paused at the first statement
  ASSERT_TRUE(pausedAt(6));
  const struct {
    const char* command;
    int line;
  } steps[] = {{"tlbar.stepover", 7}, {"tlbar.stepinto", 2}, {"tlbar.stepinto", 3}, {"tlbar.stepout", 8}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.command);
    window.command(step.command)->trigger();
    ASSERT_TRUE(pausedAt(step.line));
  }
  script->stopScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  QTextCursor caret(window.editor()->document()->findBlockByNumber(3));
  window.editor()->setTextCursor(caret);
  window.command("tlbar.runtocursor")->trigger();
  ASSERT_TRUE(pausedAt(4));
  EXPECT_TRUE(script->breakpointLines().isEmpty());
}

// The settings dialog, from a right click in the margin or Ctrl+F9 at the
// caret: it starts from the line's settings, OK stores them, Cancel nothing.
TEST_F(ScriptDebugging, TheSettingsDialogGivesABreakpointAConditionAndAHitCount) {
  using test::onNextModal;
  ScriptWindow& window = script->window();
  // Returns once the state leaves running, either stopped or paused.
  auto runToEnd = [&] {
    script->startScript(1);
    return runUntil([&] { return script->scriptState() != 1; });
  };

  // The next BreakpointDialog is answered by this handler; a new breakpoint starts with no
  // condition and the every-hit text in its hit count box.
  onNextModal<BreakpointDialog>([](BreakpointDialog& dialog) {
    EXPECT_TRUE(dialog.conditionEdit()->text().isEmpty());
    EXPECT_EQ(dialog.hitCountBox()->text(), engineTexts().breakpointEveryHit);
    dialog.conditionEdit()->setText("n > 21");
    dialog.accept();
  });
  emit window.editor()->marginRightClicked(3);
  ASSERT_TRUE(script->breakpoints().contains(3));
  EXPECT_EQ(script->breakpoints().at(3).condition, "n > 21");
  // A condition makes it a conditional breakpoint in the editor's markers.
  EXPECT_EQ(window.editor()->conditionalBreakpointLines(), QList<int>{3});
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(script->scriptState(), 0);  // Work(21): the condition is false

  window.editor()->setTextCursor(QTextCursor(window.editor()->document()->findBlockByNumber(2)));
  onNextModal<BreakpointDialog>([](BreakpointDialog& dialog) {
    EXPECT_EQ(dialog.conditionEdit()->text(), "n > 21");
    dialog.conditionEdit()->setText("n = 21");
    dialog.accept();
  });
  window.command("tlbar.breakpointsettings")->trigger();
  ASSERT_TRUE(runToEnd());
  // Work is called with 21, so the new condition holds and the script pauses.
  EXPECT_TRUE(pausedAt(3));
  script->stopScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));

  onNextModal<BreakpointDialog>([](BreakpointDialog& dialog) {
    dialog.conditionEdit()->setText("garbage (");
    dialog.hitCountBox()->setValue(7);
    // Reject discards the edits, so the stored condition and hit count stay as they were.
    dialog.reject();
  });
  emit window.editor()->marginRightClicked(3);
  EXPECT_EQ(script->breakpoints().at(3).condition, "n = 21");
  EXPECT_EQ(script->breakpoints().at(3).hitCount, 0);

  // Work runs once: from the second hit on, it never pauses.
  onNextModal<BreakpointDialog>([](BreakpointDialog& dialog) {
    dialog.conditionEdit()->clear();
    dialog.hitCountBox()->setValue(2);
    dialog.accept();
  });
  emit window.editor()->marginRightClicked(3);
  // The stored hit count is 2.
  EXPECT_EQ(script->breakpoints().at(3).hitCount, 2);
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(script->scriptState(), 0);

  // Without a condition or a hit count it is a plain breakpoint again.
  onNextModal<BreakpointDialog>([](BreakpointDialog& dialog) {
    dialog.hitCountBox()->setValue(0);
    dialog.accept();
  });
  emit window.editor()->marginRightClicked(3);
  EXPECT_EQ(window.editor()->breakpointLines(), QList<int>{3});
  EXPECT_TRUE(window.editor()->conditionalBreakpointLines().isEmpty());
}

TEST_F(ScriptDebugging, PauseOnErrorShowsTheErrorAndWaits) {
  script->setSourceText("x = 1\ny = x / 0\nExt.Print \"after\"\n");
  ScriptWindow& window = script->window();
  // The toolbar command switches pause on error on, as the getter shows.
  window.command("tlbar.pauseonerror")->trigger();
  EXPECT_TRUE(script->pauseOnError());
  script->startScript(1);
  ASSERT_TRUE(pausedAt(2));
  EXPECT_TRUE(window.outputText().contains("error 11"));
  // Resuming carries on with the next line, which prints "after".
  script->startScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == 0; }));
  EXPECT_TRUE(script->output().contains("after"));
}

// Automation members: SetBreakpoint takes a line and condition, and CallStack and Variables read
// the paused script as nested arrays.
TEST_F(ScriptDebugging, MembersForOtherProgramsSetBreakpointsAndReadThePausedScript) {
  script->call(u"SetBreakpoint", CallKind::Method, {Variant(std::int32_t{4}), Variant("twice > 10")});
  EXPECT_EQ(script->call(u"Breakpoints", CallKind::PropertyGet, {}).rawArray().size(), 1u);
  EXPECT_EQ(script->call(u"CallStack", CallKind::PropertyGet, {}).rawArray().size(), 0u);  // not paused
  script->startScript(1);
  ASSERT_TRUE(pausedAt(4));
  const Variant stack = script->call(u"CallStack", CallKind::PropertyGet, {});
  ASSERT_EQ(stack.rawArray().size(), 2u);
  // Frame 0 is the innermost, as [name, line].
  EXPECT_EQ(stack.rawArray().data()[0].rawArray().data()[0].toString(), "Work");
  EXPECT_EQ(stack.rawArray().data()[0].rawArray().data()[1].toLong(), 4);
  // Rows for frame 0 are [name, type, value]; n comes first.
  const Variant variables = script->call(u"Variables", CallKind::Method, {Variant(std::int32_t{0})});
  const auto& first = variables.rawArray().data()[0].rawArray().data();
  EXPECT_EQ(first[0].toString(), "n");
  EXPECT_EQ(first[1].toString(), "Integer");
  EXPECT_EQ(first[2].toString(), "21");
  // Frame index 5 does not exist and raises AutomationError.
  EXPECT_THROW(script->call(u"Variables", CallKind::Method, {Variant(std::int32_t{5})}), AutomationError);
  script->call(u"ClearBreakpoint", CallKind::Method, {Variant(std::int32_t{4})});
  EXPECT_EQ(script->call(u"Breakpoints", CallKind::PropertyGet, {}).rawArray().size(), 0u);
}

}  // namespace
}  // namespace tarvix::engine
