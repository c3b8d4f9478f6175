// Debugging a running script: breakpoints (plain, conditional, counted, in
// every kind of code), stepping into and out of calls, the call stack, the
// variables of a frame, watches and statements run in a frame, pausing on an
// error, and a pause that leaves the other scripts running.
#include <gtest/gtest.h>

#include <QTimer>
#include <memory>

#include "TestVars.h"
#include "base/Clock.h"
#include "dispatch/AutomationError.h"
#include "dispatch/ClassRegistry.h"
#include "engine/debug/FrameVariables.h"
#include "engine/language/Scheduler.h"
#include "engine/language/Script.h"
#include "engine/language/scripting/ScriptingClasses.h"

namespace tarvix::test {
namespace {

using engine::DebugVariable;
using script::FiberState;

class Debugger : public ::testing::Test {
 protected:
  // The scripting classes are registered globally so that CreateObject("Scripting.Dictionary")
  // works in these scripts.
  void SetUp() override {
    scripting::registerScriptingClasses(ClassRegistry::global());
    vars = Ref<TestVars>(new TestVars(3));
    script.addObject(QStringLiteral("Vars"), vars.get());
    script.setOutput([this](const QString& line) { output << line; });
  }
  // Breakpoints may be set before load; the module added here is index 0, the one every
  // setBreakpoint in these tests names.
  void load(const char* source) {
    script.addModule(QStringLiteral("main.vbs"), QString::fromUtf8(source));
    ASSERT_TRUE(script.compile()) << script.compileError().number << " line " << script.compileError().line;
  }
  script::Execution& fiber() { return script.fiber(); }
  // Runs one slice with {0, -1} and returns the fiber's state; the tests expect it to stop only at
  // a pause, at the end or on an error.
  FiberState run() { return fiber().runSlice({0, -1}); }
  // The last call stack entry is the innermost frame, the one that is paused.
  const engine::StackEntry top() { return engine::callStack(fiber()).back(); }
  // Finds the name case-insensitively among the given frame's variables; a missing name fails the
  // test and returns an empty DebugVariable so the caller can go on.
  DebugVariable variable(const QString& name, std::size_t frame) {
    for (DebugVariable& v : engine::frameVariables(fiber(), frame))
      if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v;
    ADD_FAILURE() << "no variable " << name.toStdString();
    return {};
  }
  // Frames count from 0 at the top level, so frameCount() - 1 is the innermost one.
  DebugVariable variable(const QString& name) { return variable(name, fiber().frameCount() - 1); }
  // Passing true evaluates the text as an expression and returns its value; the statement calls
  // elsewhere pass false.
  QString eval(const QString& text) { return fiber().evaluateIn(fiber().frameCount() - 1, text, true).toString(); }

  Ref<TestVars> vars;
  script::Script script;
  QStringList output;
};

// Every kind of code stops at its breakpoint, before the statement runs,
// with the procedure it is in on top of the stack.
TEST_F(Debugger, BreakpointsPauseInEveryKindOfCode) {
  // Each case gives a source, the breakpoint line, the procedure expected on top (empty at top
  // level, Class.Member for a member) and the lines printed before the pause.
  const struct {
    const char* what;
    const char* source;
    int line;
    const char* procedure;
    const char* printedBefore;
  } cases[] = {
      {"top level", "Ext.Print \"a\"\nExt.Print \"b\"\n", 2, "", "a"},
      {"procedure", "Sub Work(n)\n  Ext.Print n\nEnd Sub\nExt.Print \"a\"\nWork 5\n", 2, "Work", "a"},
      {"class member",
       "Class Counter\n  Public Function Add(n)\n    Add = n + 1\n  End Function\nEnd Class\n"
       "Set c = New Counter\nExt.Print \"a\"\nExt.Print c.Add(1)\n",
       3, "Counter.Add", "a"},
      {"loop body", "For i = 1 To 3\n  Ext.Print i\nNext\n", 2, "", ""},
      {"procedure run by Execute text",
       "Sub Work()\n  Ext.Print \"w\"\nEnd Sub\nExt.Print \"a\"\nExecute \"Work\"\n", 2, "Work", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script::Script s;
    QStringList printed;
    s.setOutput([&](const QString& line) { printed << line; });
    s.addModule(QStringLiteral("main.vbs"), QString::fromUtf8(c.source));
    s.setBreakpoint(0, c.line);
    ASSERT_TRUE(s.compile());
    ASSERT_TRUE(s.fiber().start());
    // The pause must come before the statement on that line runs, so only earlier lines have been
    // printed.
    EXPECT_EQ(s.fiber().runSlice(), FiberState::Paused);
    const auto stack = engine::callStack(s.fiber());
    EXPECT_EQ(stack.back().line, c.line);
    EXPECT_EQ(stack.back().procedure, QString::fromUtf8(c.procedure));
    EXPECT_EQ(printed.join(QLatin1Char(',')), QString::fromUtf8(c.printedBefore));
    // Clearing every breakpoint before resuming lets the loop case run to the end instead of
    // pausing again.
    s.clearBreakpoints();
    s.fiber().resume();
    EXPECT_EQ(s.fiber().runSlice(), FiberState::Finished);
  }
}

TEST_F(Debugger, ABreakpointInALoopPausesOnEveryPassAndCanBeClearedWhilePaused) {
  script.setBreakpoint(0, 2);
  load("For i = 1 To 5\n  Ext.Print i\nNext\nExt.Print \"end\"\n");
  ASSERT_TRUE(fiber().start());
  for (int pass = 1; pass <= 3; ++pass) {
    ASSERT_EQ(run(), FiberState::Paused);
    EXPECT_EQ(variable(QStringLiteral("i")).value, QString::number(pass));
    fiber().resume();
  }
  // The fourth pause is at i = 4; clearing the breakpoint while paused lets passes 4 and 5 and the
  // last print run without another stop.
  ASSERT_EQ(run(), FiberState::Paused);
  script.clearBreakpoint(0, 2);
  fiber().resume();
  EXPECT_EQ(run(), FiberState::Finished);
  EXPECT_EQ(output.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,end"));
}

TEST_F(Debugger, ConditionAndHitCountChooseThePass) {
  const char* source = "For i = 1 To 10\n  x = i * 2\nNext\n";
  const struct {
    const char* condition;
    int hitCount;
    int pausedAt;  // i at the first pause
  } cases[] = {
      {"i = 7", 0, 7},
      {"", 3, 3},
      {"i Mod 2 = 0", 2, 4},  // the second pass whose condition holds
  };
  // A condition alone pauses on its first true pass, and a hit count alone on that pass. Both
  // together count only the passes where the condition holds: i Mod 2 = 0 holds at 2, 4, and so
  // on, so the second such pass is i = 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    script::Script s;
    s.addModule(QStringLiteral("main.vbs"), QString::fromUtf8(source));
    script::Breakpoint point;
    point.condition = QString::fromUtf8(c.condition);
    point.hitCount = c.hitCount;
    s.setBreakpoint(0, 2, point);
    ASSERT_TRUE(s.compile());
    ASSERT_TRUE(s.fiber().start());
    ASSERT_EQ(s.fiber().runSlice(), FiberState::Paused);
    // Frame 0 is the top level, where i lives in this source.
    EXPECT_EQ(s.fiber().evaluateIn(0, QStringLiteral("i"), true).toLong(), c.pausedAt);
    s.fiber().resume();
    s.clearBreakpoints();
    EXPECT_EQ(s.fiber().runSlice(), FiberState::Finished);
  }
}

TEST_F(Debugger, AConditionThatFailsIsReportedAndPauses) {
  QStringList heard;
  script::Breakpoint point;
  // The condition divides by zero, so evaluating it raises an error instead of giving a truth
  // value.
  point.condition = QStringLiteral("1 / zero > 0");
  script.setBreakpoint(0, 2, point);
  load("zero = 0\nExt.Print \"x\"\n");
  fiber().setConditionObserver(
      [&](const QString& condition, const AutomationError& e) { heard << condition + QLatin1Char(':') + QString::number(e.number()); });
  ASSERT_TRUE(fiber().start());
  // A failing condition counts as a hit, and the fiber pauses.
  EXPECT_EQ(run(), FiberState::Paused);
  EXPECT_EQ(heard, QStringList{QStringLiteral("1 / zero > 0:11")});
  EXPECT_EQ(fiber().error().number, 0);  // the script itself has no error
  fiber().resume();
  EXPECT_EQ(run(), FiberState::Finished);
}

TEST_F(Debugger, StepIntoAndOutFollowRecursion) {
  load("Dim calls\n"                             // 1
       "Function Fact(n)\n"                      // 2
       "  If n <= 1 Then\n"                      // 3
       "    Fact = 1\n"                          // 4
       "  Else\n"                                // 5
       "    Fact = n * Fact(n - 1)\n"            // 6
       "  End If\n"                              // 7
       "  calls = calls + 1\n"                   // 8
       "End Function\n"                          // 9
       "Ext.Print Fact(4)\n");                   // 10
  // The breakpoint in the Else branch first stops in Fact(4); it is then cleared, so only the step
  // commands decide where the next pause lands.
  script.setBreakpoint(0, 6);
  ASSERT_TRUE(fiber().start());
  ASSERT_EQ(run(), FiberState::Paused) << fiber().error().description.toStdString();
  EXPECT_EQ(fiber().frameCount(), 2u);  // top level, Fact(4)
  script.clearBreakpoints();
  const struct {
    void (script::Execution::*command)();
    std::size_t frames;
    int line;
    const char* n;
    const char* calls;  // Fact calls finished so far
  } steps[] = {
      {&script::Execution::stepInto, 3, 3, "3", ""},  // into Fact(3)
      {&script::Execution::stepInto, 3, 6, "3", ""},  // its Else branch
      {&script::Execution::stepInto, 4, 3, "2", ""},  // into Fact(2)
      {&script::Execution::stepOut, 3, 8, "3", "2"},  // Fact(2) and Fact(1) ran through
      {&script::Execution::stepOut, 2, 8, "4", "3"},
  };
  for (const auto& step : steps) {
    (fiber().*step.command)();
    ASSERT_EQ(run(), FiberState::Paused);
    EXPECT_EQ(fiber().frameCount(), step.frames);
    EXPECT_EQ(top().line, step.line);
    EXPECT_EQ(top().procedure, QStringLiteral("Fact"));
    EXPECT_EQ(variable(QStringLiteral("n")).value, QString::fromUtf8(step.n));
    EXPECT_EQ(variable(QStringLiteral("calls")).value, QString::fromUtf8(step.calls));
  }
  // Nothing has been printed yet, because the Ext.Print waits for Fact(4) to return.
  EXPECT_TRUE(output.isEmpty());
  fiber().resume();
  EXPECT_EQ(run(), FiberState::Finished);
  EXPECT_EQ(output, QStringList{QStringLiteral("24")});
}

TEST_F(Debugger, RunToCursorPausesOnceAtTheLine) {
  load("For i = 1 To 3\n  Ext.Print i\nNext\n");
  ASSERT_TRUE(fiber().start());
  fiber().stepOver();
  ASSERT_EQ(run(), FiberState::Paused);
  script.runToLine(0, 2);
  ASSERT_EQ(run(), FiberState::Paused);
  EXPECT_EQ(top().line, 2);
  EXPECT_TRUE(script.breakpoints().all().empty());
  fiber().resume();
  EXPECT_EQ(run(), FiberState::Finished);
}

TEST_F(Debugger, VariablesOfEveryKindAreShownAndChanged) {
  load("Class Point\n"                                             // 1
       "  Public X, Y\n"                                          // 2
       "  Public Sub Move(dx)\n"                                  // 3
       "    Dim moved\n"                                          // 4
       "    moved = True\n"                                       // 5
       "    X = X + dx\n"                                         // 6
       "  End Sub\n"                                              // 7
       "End Class\n"                                              // 8
       "Dim big(149), d, p\n"                                     // 9
       "Set d = CreateObject(\"Scripting.Dictionary\")\n"         // 10
       "d.Add \"k\", 3.5\n"                                       // 11
       "Set p = New Point\n"                                      // 12
       "p.X = 1 : p.Y = \"y\"\n"                                  // 13
       "p.Move 2\n"                                               // 14
       "Ext.Print p.X & \" \" & TypeName(p.Y) & \" \" & p.Y\n");  // 15
  script.setBreakpoint(0, 6);
  ASSERT_TRUE(fiber().start());
  ASSERT_EQ(run(), FiberState::Paused);

  const DebugVariable dx = variable(QStringLiteral("dx"));
  EXPECT_EQ(dx.scope, DebugVariable::Scope::Argument);
  EXPECT_EQ(dx.type, QStringLiteral("Integer"));
  EXPECT_EQ(dx.value, QStringLiteral("2"));
  const DebugVariable moved = variable(QStringLiteral("moved"));
  EXPECT_EQ(moved.scope, DebugVariable::Scope::Local);
  EXPECT_EQ(moved.value, QStringLiteral("True"));
  const DebugVariable x = variable(QStringLiteral("X"));
  EXPECT_EQ(x.scope, DebugVariable::Scope::Me);
  EXPECT_EQ(x.value, QStringLiteral("1"));

  // big has 150 elements, but only kShownChildren are listed, plus one last child named with an
  // ellipsis.
  const DebugVariable big = variable(QStringLiteral("big"));
  EXPECT_EQ(big.scope, DebugVariable::Scope::Global);
  EXPECT_EQ(big.type, QStringLiteral("Variant()"));
  EXPECT_EQ(big.value, QStringLiteral("(0 To 149)"));
  ASSERT_EQ(big.children.size(), static_cast<std::size_t>(engine::kShownChildren + 1));
  EXPECT_EQ(big.children[5].name, QStringLiteral("(5)"));
  EXPECT_EQ(big.children.back().name, QStringLiteral("…"));

  // Dictionary entries appear as children named with their key in brackets.
  const DebugVariable d = variable(QStringLiteral("d"));
  EXPECT_EQ(d.type, QStringLiteral("Dictionary"));
  ASSERT_EQ(d.children.size(), 1u);
  EXPECT_EQ(d.children[0].name, QStringLiteral("[k]"));
  EXPECT_EQ(d.children[0].value, QStringLiteral("3.5"));

  // Class fields appear as children in declaration order, so Y is index 1.
  const DebugVariable p = variable(QStringLiteral("p"));
  EXPECT_EQ(p.type, QStringLiteral("Point"));
  ASSERT_EQ(p.children.size(), 2u);
  EXPECT_EQ(p.children[1].name, QStringLiteral("Y"));
  EXPECT_EQ(p.children[1].value, QStringLiteral("y"));

  // The caller's frame shows the top-level code's view: no locals, no Me.
  for (const DebugVariable& v : engine::frameVariables(fiber(), 0)) EXPECT_EQ(v.scope, DebugVariable::Scope::Global);

  const std::size_t frame = fiber().frameCount() - 1;
  // Takes the scope and index from the DebugVariable, a type code and the new text. Code 3 makes
  // dx a Long 40, as the type check below shows, so X becomes 1 + 40 = 41 once Move goes on. Code
  // 5 sets Y to 0.25, which prints as Double.
  engine::setFrameVariable(fiber(), frame, dx.scope, dx.index, 3, QStringLiteral("40"));
  engine::setFrameVariable(fiber(), frame, DebugVariable::Scope::Me, p.children.size() - 1, 5, QStringLiteral("0.25"));
  // Text that does not convert to the requested type throws, and so does writing into an object
  // variable's slot.
  EXPECT_THROW(engine::setFrameVariable(fiber(), frame, dx.scope, dx.index, 2, QStringLiteral("abc")), AutomationError);
  EXPECT_THROW(engine::setFrameVariable(fiber(), frame, DebugVariable::Scope::Global, d.index, 2, QStringLiteral("1")),
               AutomationError);  // an object
  EXPECT_EQ(variable(QStringLiteral("dx")).type, QStringLiteral("Long"));
  fiber().resume();
  EXPECT_EQ(run(), FiberState::Finished);
  EXPECT_EQ(output, QStringList{QStringLiteral("41 Double 0.25")});
}

TEST_F(Debugger, WatchesAndStatementsRunInTheChosenFrame) {
  // At the pause in Inner, frame 2 is Inner with v = 20 and frame 1 is Outer with v = 2, and g is
  // 1, so v + g gives 21 and 3.
  load("Sub Inner(v)\n  Ext.Print v\nEnd Sub\nSub Outer(v)\n  Inner v * 10\nEnd Sub\ng = 1\nOuter 2\n");
  script.setBreakpoint(0, 2);
  ASSERT_TRUE(fiber().start());
  ASSERT_EQ(run(), FiberState::Paused);
  ASSERT_EQ(fiber().frameCount(), 3u);
  EXPECT_EQ(fiber().evaluateIn(2, QStringLiteral("v + g"), true).toLong(), 21);
  EXPECT_EQ(fiber().evaluateIn(1, QStringLiteral("v + g"), true).toLong(), 3);
  // With false the text runs as statements: Inner's v becomes 21 and g becomes 100, which the
  // later print of 21 confirms.
  fiber().evaluateIn(2, QStringLiteral("v = v + 1 : g = 100"), false);
  // Bad syntax or an unknown procedure throws to the debugger without setting the fiber's error.
  EXPECT_THROW(fiber().evaluateIn(1, QStringLiteral("1 +"), true), AutomationError);
  EXPECT_THROW(fiber().evaluateIn(1, QStringLiteral("Nope(1)"), true), AutomationError);
  EXPECT_EQ(fiber().error().number, 0);
  EXPECT_EQ(eval(QStringLiteral("g")), QStringLiteral("100"));
  // A breakpoint does not stop what the debugger itself runs.
  EXPECT_EQ(fiber().evaluateIn(1, QStringLiteral("Inner(5)"), false).isEmpty(), true);
  fiber().resume();
  EXPECT_EQ(run(), FiberState::Finished);
  EXPECT_EQ(output, (QStringList{QStringLiteral("5"), QStringLiteral("21")}));
}

TEST_F(Debugger, PauseOnErrorStopsAtTheFailingStatementAndCanGoOn) {
  const char* source = "Sub Work(n)\n  Ext.Print \"before\"\n  x = n / 0\n  Ext.Print \"after\"\nEnd Sub\nWork 7\n";
  load(source);
  // With pause on error the fiber stops at the failing statement with the error kept; resume goes
  // on at the next statement, so "after" still prints.
  fiber().setPauseOnError(true);
  ASSERT_TRUE(fiber().start());
  ASSERT_EQ(run(), FiberState::Paused);
  EXPECT_TRUE(fiber().pausedOnError());
  EXPECT_EQ(fiber().error().number, 11);
  EXPECT_EQ(top().line, 3);
  EXPECT_EQ(top().procedure, QStringLiteral("Work"));
  EXPECT_EQ(variable(QStringLiteral("n")).value, QStringLiteral("7"));
  fiber().resume();
  EXPECT_EQ(run(), FiberState::Finished);
  EXPECT_EQ(output, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));

  // On Error still takes the error; without the option the script ends.
  script::Script handled;
  // On Error Resume Next takes priority over the option: nothing pauses, and Err.Number prints 11.
  handled.addModule(QStringLiteral("h.vbs"), QStringLiteral("On Error Resume Next\nx = 1 / 0\nExt.Print Err.Number\n"));
  handled.setOutput([&](const QString& line) { output << line; });
  ASSERT_TRUE(handled.compile());
  handled.fiber().setPauseOnError(true);
  ASSERT_TRUE(handled.fiber().start());
  EXPECT_EQ(handled.fiber().runSlice(), FiberState::Finished);
  EXPECT_EQ(output.last(), QStringLiteral("11"));
  // Restarting the same fiber without the option ends the run in the Error state.
  fiber().setPauseOnError(false);
  ASSERT_TRUE(fiber().start());
  EXPECT_EQ(run(), FiberState::Error);
}

// Script A hands out an object of its class; script B calls it through a
// shared variable. A breakpoint in A's member pauses A inside B's call: the
// pause waits in the event loop until A is continued, then B goes on.
TEST_F(Debugger, ABreakpointInAScriptCalledThroughASharedObject) {
  // The first run only stores a Worker object in Vars(1); the breakpoint is set afterwards, at the
  // body line of Twice.
  load("Class Worker\n"
       "  Public Function Twice(n)\n"
       "    Twice = n * 2\n"
       "  End Function\n"
       "End Class\n"
       "Set Vars(1).Value = New Worker\n");
  ASSERT_TRUE(fiber().start());
  ASSERT_EQ(run(), FiberState::Finished);
  script.setBreakpoint(0, 3);

  script::Script caller;
  caller.addObject(QStringLiteral("Vars"), vars.get());
  caller.addModule(QStringLiteral("b.vbs"), QStringLiteral("Vars(2).Value = Vars(1).Value.Twice(21)\n"));
  ASSERT_TRUE(caller.compile());

  int pauses = 0;
  QString seen;
  // Runs when this fiber pauses, and only counts pauses inside another script's call. Resume is
  // queued with a zero timer instead of being called here, so it runs from the event loop that the
  // pause waits in.
  fiber().setPauseObserver([&] {
    if (!fiber().pausedInCall()) return;
    ++pauses;
    seen = variable(QStringLiteral("n")).value + QLatin1Char('@') + QString::number(top().line) + top().procedure;
    EXPECT_EQ(fiber().state(), FiberState::Paused);
    QTimer::singleShot(0, [&] { fiber().resume(); });
  });
  ASSERT_TRUE(caller.fiber().start());
  EXPECT_EQ(caller.fiber().runSlice(), FiberState::Finished);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(seen, QStringLiteral("21@3Worker.Twice"));
  // After the pause, Twice(21) returned 42 into Vars(2), and A's fiber is Finished again.
  EXPECT_EQ(vars->at(2).value.toLong(), 42);
  EXPECT_EQ(fiber().state(), FiberState::Finished);
}

TEST_F(Debugger, TwentyScriptsRunWhileOneIsPaused) {
  script::Scheduler scheduler;
  std::vector<std::unique_ptr<script::Script>> busy;
  std::vector<Ref<TestVars>> counters;
  // Twenty scripts each count up their own Vars(0) without end; each one is started, handed to the
  // scheduler and kept alive in busy.
  for (int i = 0; i < 20; ++i) {
    counters.emplace_back(new TestVars(1));
    auto s = std::make_unique<script::Script>();
    s->addObject(QStringLiteral("Vars"), counters.back().get());
    s->addModule(QStringLiteral("busy.vbs"), QStringLiteral("Do\n  Vars(0).Value = Vars(0).Value + 1\nLoop\n"));
    ASSERT_TRUE(s->compile());
    ASSERT_TRUE(s->fiber().start());
    scheduler.add(&s->fiber());
    busy.push_back(std::move(s));
  }
  // The breakpoint is on the counting line, so the paused script never raises its own counter.
  script.setBreakpoint(0, 2);
  load("Do\n  Vars(0).Value = Vars(0).Value + 1\nLoop\n");
  ASSERT_TRUE(fiber().start());
  scheduler.add(&fiber());
  scheduler.setRoundLimit(-1);
  // With these round and slice settings, five rounds give each busy script more than 100
  // increments while the paused one stays at 0.
  scheduler.setBaseSlice(-1, 200);
  for (int round = 0; round < 5; ++round) scheduler.runRound();
  EXPECT_EQ(fiber().state(), FiberState::Paused);
  EXPECT_EQ(vars->at(0).value.toLong(), 0);
  for (const auto& c : counters) EXPECT_GT(c->at(0).value.toLong(), 100);
  fiber().resume();
  // After resume, one round lets the counting line run once before the breakpoint stops the next
  // pass, so the counter reads 1.
  scheduler.runRound();
  EXPECT_EQ(fiber().state(), FiberState::Paused);  // the next pass
  EXPECT_EQ(vars->at(0).value.toLong(), 1);
  // The busy loops never end on their own, so they are aborted before the scripts are destroyed.
  for (const auto& s : busy) s->fiber().abort();
}

}  // namespace
}  // namespace tarvix::test
