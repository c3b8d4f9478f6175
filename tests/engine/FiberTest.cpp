// The fiber API the script instances drive: slices, delays, pause, step,
// abort, calls from C++ into script objects, and several fibers sharing the
// event loop.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "ScriptRunner.h"
#include "TestVars.h"
#include "base/Clock.h"
#include "engine/language/Scheduler.h"
#include "engine/language/Script.h"

namespace tarvix::test {
namespace {

using script::FiberState;

// Fixture that gives each test a fresh Script, a manual clock and a TestVars built with 3 and
// exposed to scripts as Vars (the tests use slots 0 and 1). It also gives an output sink that
// appends each printed line to output.
class Fiber : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manual clock is process-wide, so delays and wake times count time that the test advances
    // itself; TearDown must clear it because clock dies with the fixture.
    setClock(&clock);
    vars = Ref<TestVars>(new TestVars(3));
    script.addObject(QStringLiteral("Vars"), vars.get());
    // The sink captures this, so it is valid only for the fixture's lifetime; tests that need
    // other behaviour replace it after SetUp.
    script.setOutput([this](const QString& line) { output << line; });
  }
  void TearDown() override { setClock(nullptr); }
  // load adds the source as main.vbs and compiles it. An ASSERT inside a void helper only returns
  // from load, so a failed compile does not stop the calling test by itself.
  void load(const char* source) {
    script.addModule(QStringLiteral("main.vbs"), QString::fromUtf8(source));
    ASSERT_TRUE(script.compile()) << script.compileError().number << " line " << script.compileError().line;
  }
  // counter reads Vars(0).Value as a long, which is how the loop tests see how far the script got.
  int counter() { return vars->at(0).value.toLong(); }

  ManualClock clock;
  Ref<TestVars> vars;
  script::Script script;
  QStringList output;
};

// An endless loop must not block the caller. A slice with 500 in its first budget field ends still
// Running with the counter between 101 and 500. A second slice continues from where the first
// stopped, so the counter grows and the current line is still 2, the loop line.
TEST_F(Fiber, SliceBudgetSuspendsAnEndlessLoopThatLaterContinues) {
  load("Vars(0).Value = 0\nDo : Vars(0).Value = Vars(0).Value + 1 : Loop\n");
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice({500, -1}), FiberState::Running);
  const int first = counter();
  EXPECT_GT(first, 100);
  EXPECT_LE(first, 500);
  EXPECT_EQ(script.fiber().runSlice({500, -1}), FiberState::Running);
  EXPECT_GT(counter(), first);
  EXPECT_EQ(script.fiber().currentLine(), 2);
}

// Delay 500 at clock time 0 suspends the fiber with an absolute wake time of 500. At 499 ms a
// slice stays Delayed and prints nothing. At exactly 500 the fiber is runnable again, so the wake
// condition is reached when the clock equals the wake time.
TEST_F(Fiber, DelaySuspendsUntilTheWakeTime) {
  load("Ext.Print \"before\"\nExt.Delay 500\nExt.Print \"after\"\n");
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Delayed);
  EXPECT_EQ(output, QStringList{QStringLiteral("before")});
  EXPECT_EQ(script.fiber().wakeAtMs(), 500);
  EXPECT_FALSE(script.fiber().isRunnable());
  clock.advanceMs(499);
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Delayed);
  EXPECT_EQ(output.size(), 1);
  clock.advanceMs(1);
  EXPECT_TRUE(script.fiber().isRunnable());
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Finished);
  EXPECT_EQ(output, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
}

// A delay is a delay also where nothing follows it.
TEST(FiberDelay, DelayAsTheLastStatementStillWaits) {
  // Each case names itself for SCOPED_TRACE, gives the program and gives the procedure passed to
  // start. An empty startup runs the top-level code, as in the "procedure called last" case, where
  // the top level calls Wait.
  const struct {
    const char* what;
    const char* source;
    const char* startup;
  } cases[] = {
      {"top level", "Ext.Print \"x\"\nExt.Delay 500\n", ""},
      {"start procedure", "Sub Main\n  Ext.Delay 500\nEnd Sub\n", "Main"},
      {"procedure called last", "Sub Wait\n  Ext.Delay 500\nEnd Sub\nWait\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own clock and script and installs that clock, so it must clear the
    // clock at the end of the iteration before the local clock goes out of scope.
    ManualClock clock;
    setClock(&clock);
    script::Script script;
    script.setOutput([](const QString&) {});
    script.addModule(QStringLiteral("main.vbs"), QString::fromUtf8(c.source));
    ASSERT_TRUE(script.compile());
    ASSERT_TRUE(script.fiber().start(QString::fromUtf8(c.startup)));
    EXPECT_EQ(script.fiber().runSlice(), FiberState::Delayed);
    clock.advanceMs(499);
    EXPECT_EQ(script.fiber().runSlice(), FiberState::Delayed);
    clock.advanceMs(1);
    EXPECT_EQ(script.fiber().runSlice(), FiberState::Finished);
    setClock(nullptr);
  }
}

// Delay 0 still ends the slice as Delayed, but the fiber is runnable without any clock advance.
// The next slice finishes the script, so the delay only gives up the rest of the current slice.
TEST_F(Fiber, DelayZeroOnlyYields) {
  load("Ext.Delay 0\nExt.Print \"done\"\n");
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Delayed);
  EXPECT_TRUE(script.fiber().isRunnable());
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Finished);
}

TEST_F(Fiber, StepOverRunsOneStatementAtTheCurrentDepth) {
  load("Sub Work()\n"          // 1
       "  Ext.Print \"in\"\n"  // 2
       "End Sub\n"             // 3
       "Ext.Print \"a\"\n"     // 4
       "Work\n"                // 5
       "Ext.Print \"b\"\n");   // 6
  ASSERT_TRUE(script.fiber().start());
  script.fiber().stepOver();
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Paused);
  EXPECT_EQ(script.fiber().currentLine(), 4);
  EXPECT_TRUE(output.isEmpty());
  script.fiber().stepOver();
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Paused);
  EXPECT_EQ(script.fiber().currentLine(), 5);
  EXPECT_EQ(output, QStringList{QStringLiteral("a")});
  script.fiber().stepOver();  // the call runs through
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Paused);
  EXPECT_EQ(script.fiber().currentLine(), 6);
  EXPECT_EQ(output, (QStringList{QStringLiteral("a"), QStringLiteral("in")}));
  // Without a new stepOver or resume, a paused fiber stays paused.
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Paused);  // paused stays paused
  script.fiber().resume();
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Finished);
  EXPECT_EQ(output.size(), 3);
}

TEST_F(Fiber, PauseFromInsideAHostCallStopsAtTheNextStatement) {
  load("Ext.Print \"one\"\nExt.Print \"two\"\n");
  // This replaces the fixture's sink; it captures this so the callback can reach script.
  script.setOutput([this](const QString& line) {
    output << line;
    script.fiber().pause();
  });
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Paused);
  EXPECT_EQ(output, QStringList{QStringLiteral("one")});
  EXPECT_EQ(script.fiber().currentLine(), 2);
}

// The Noisy object lives only in Spin's local keep, and its Class_Terminate prints "terminated".
// Aborting during the endless loop must unwind Spin's frame so that the object is released, the
// print appears during abort and the state becomes Idle. A slice on an idle fiber then reports
// Idle.
TEST_F(Fiber, AbortEndsTheScriptAndReleasesItsFrames) {
  load("Class Noisy\n  Private Sub Class_Terminate() : Ext.Print \"terminated\" : End Sub\nEnd Class\n"
       "Sub Spin()\n  Dim keep\n  Set keep = New Noisy\n  Do : Loop\nEnd Sub\nSpin\n");
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice({1000, -1}), FiberState::Running);
  script.fiber().abort();
  EXPECT_EQ(script.fiber().state(), FiberState::Idle);
  EXPECT_EQ(output, QStringList{QStringLiteral("terminated")});
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Idle);
}

// "show" finds Sub Show, so the procedure lookup ignores case. The arguments 1 and "x" reach a and
// b, giving "1+x". An unknown name makes startProcedure return false with error 35.
TEST_F(Fiber, StartsANamedProcedureWithArguments) {
  load("Sub Show(a, b)\n  Ext.Print a & \"+\" & b\nEnd Sub\n");
  ASSERT_TRUE(script.fiber().startProcedure(QStringLiteral("show"), {Variant(std::int16_t{1}), Variant("x")}));
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Finished);
  EXPECT_EQ(output, QStringList{QStringLiteral("1+x")});
  EXPECT_FALSE(script.fiber().startProcedure(QStringLiteral("Missing")));
  EXPECT_EQ(script.fiber().error().number, 35);
}

TEST_F(Fiber, RuntimeErrorReportsNumberLineAndModule) {
  script.addModule(QStringLiteral("first.vbs"), QStringLiteral("Sub Fail()\n  x = 1\n  y = 1 / 0\nEnd Sub\n"));
  script.addModule(QStringLiteral("second.vbs"), QStringLiteral("Option Explicit\nFail\n"));
  ASSERT_TRUE(script.compile());
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Error);
  EXPECT_EQ(script.fiber().error().number, 11);
  EXPECT_EQ(script.fiber().error().line, 3);
  EXPECT_EQ(script.fiber().error().module, 0);
}

TEST_F(Fiber, UndefinedVariableUnderOptionExplicit) {
  load("Option Explicit\nDim a\na = 1\nb = 2\n");
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice(), FiberState::Error);
  EXPECT_EQ(script.fiber().error().number, 500);
  EXPECT_EQ(script.fiber().error().line, 4);
}

TEST_F(Fiber, DeepRecursionEndsInOutOfStackSpace) {
  load("Function Down(n)\n  Down = Down(n + 1)\nEnd Function\nDown 0\n");
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice({0, -1}), FiberState::Error);
  EXPECT_EQ(script.fiber().error().number, 28);
  EXPECT_EQ(script.fiber().error().line, 2);
}

// The script stores a Calc instance in Vars(1), and the host then calls it by name. Setting Offset
// to 1 sets Base, so Twice(20) is (20 + 1) * 2 = 42. "base" in lower case finds Base. An unknown
// member throws AutomationError.
TEST_F(Fiber, HostCodeCallsIntoAScriptObject) {
  load("Class Calc\n"
       "  Public Base\n"
       "  Public Function Twice(x) : Twice = (x + Base) * 2 : End Function\n"
       "  Public Property Let Offset(v) : Base = v : End Property\n"
       "End Class\n"
       "Set Vars(1).Value = New Calc\n");
  ASSERT_TRUE(script.fiber().start());
  ASSERT_EQ(script.fiber().runSlice(), FiberState::Finished);
  DispatchObject* calc = vars->at(1).value.rawObject();
  ASSERT_NE(calc, nullptr);
  calc->call(u"Offset", CallKind::PropertyLet, {Variant(std::int16_t{1})});
  EXPECT_EQ(calc->call(u"Twice", CallKind::Method, {Variant(std::int16_t{20})}).toLong(), 42);
  EXPECT_EQ(calc->call(u"base", CallKind::PropertyGet).toLong(), 1);
  EXPECT_THROW(calc->call(u"Missing", CallKind::Method), AutomationError);
}

// An endless spinner shares one Scheduler with a worker that prints 1 to 5 with 2 ms delays. Only
// the Qt event loop drives them. The worker must finish and a 1 ms QTimer must fire at least 5
// times while the spinner keeps running, so neither timers nor the delayed fiber are starved.
TEST(FiberScheduler, TwoScriptsProgressWhileTheEventLoopRuns) {
  Ref<TestVars> vars(new TestVars(1));
  script::Script spinner;
  spinner.addObject(QStringLiteral("Vars"), vars.get());
  spinner.addModule(QStringLiteral("spin.vbs"),
                    QStringLiteral("Vars(0).Value = 0\nDo : Vars(0).Value = Vars(0).Value + 1 : Loop\n"));
  script::Script worker;
  QStringList printed;
  worker.setOutput([&](const QString& line) { printed << line; });
  worker.addModule(QStringLiteral("work.vbs"),
                   QStringLiteral("For i = 1 To 5\n  Ext.Print i\n  Ext.Delay 2\nNext\n"));
  ASSERT_TRUE(spinner.compile());
  ASSERT_TRUE(worker.compile());
  ASSERT_TRUE(spinner.fiber().start());
  ASSERT_TRUE(worker.fiber().start());

  script::Scheduler scheduler;
  scheduler.setBaseSlice(5, 0);
  scheduler.add(&spinner.fiber());
  scheduler.add(&worker.fiber(), 2);
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(1);
  QEventLoop loop;
  QElapsedTimer elapsed;
  elapsed.start();
  // Events are processed until the worker has finished and the ticker has fired 5 times, with 5
  // seconds of wall time as the upper bound so a hang fails instead of blocking.
  while (elapsed.elapsed() < 5000 && (worker.fiber().state() != FiberState::Finished || ticks < 5))
    loop.processEvents(QEventLoop::AllEvents, 10);

  EXPECT_EQ(worker.fiber().state(), FiberState::Finished);
  EXPECT_EQ(printed.size(), 5);
  EXPECT_GE(ticks, 5);
  // The spinner never ends; its counter above 1000 shows it also got turns.
  EXPECT_EQ(spinner.fiber().state(), FiberState::Running);
  EXPECT_GT(vars->at(0).value.toLong(), 1000);
}

}  // namespace
}  // namespace tarvix::test

namespace tarvix::test {
namespace {

// Each print moves the manual clock 10 ms, and the round limit is 15. Fiber 0 brings the clock to
// 10 and fiber 1 to 20, which passes the limit, so the round returns 2. The next round starts with
// fiber 2, then fiber 0, giving the prefix 0120; this also shows each slice here prints once.
TEST(FiberScheduler, RoundStopsAtItsTimeLimitAndTheNextRoundContinuesWithTheNextFiber) {
  ManualClock clock;
  setClock(&clock);
  QStringList ran;
  // scripts is declared after clock and ran and before scheduler. The scheduler is therefore
  // destroyed before the fibers it holds, and the scripts before the objects their callbacks
  // reference.
  std::vector<std::unique_ptr<script::Script>> scripts;
  script::Scheduler scheduler;
  scheduler.setBaseSlice(-1, 3);
  scheduler.setRoundLimit(15);
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_unique<script::Script>();
    s->setOutput([&ran, &clock, i](const QString&) {
      ran << QString::number(i);
      clock.advanceMs(10);  // every statement "takes" 10 ms
    });
    s->addModule(QStringLiteral("m.vbs"), QStringLiteral("Do : Ext.Print 1 : Loop\n"));
    ASSERT_TRUE(s->compile());
    ASSERT_TRUE(s->fiber().start());
    scheduler.add(&s->fiber());
    scripts.push_back(std::move(s));
  }
  EXPECT_EQ(scheduler.runRound(), 2);
  EXPECT_EQ(scheduler.runRound(), 2);
  EXPECT_EQ(ran.join(QString()).left(4), QStringLiteral("0120"));
  setClock(nullptr);
}

// Fiber 0's observer removes fiber 2 in the middle of a round: fiber 2 then
// neither runs nor is heard of, and each observer hears only its own fiber.
TEST(FiberScheduler, EachFiberTellsOnlyItsOwnObserverUntilItIsRemoved) {
  // Fiber 1 only runs x = 1 and finishes; the others loop. Fiber 0's observer removes fiber 2, so
  // the first round runs two fibers and hears 0:Running and 1:Finished. Then fiber 0 is removed
  // and fiber 2 is re-added without an observer. Fiber 1 has finished, so only fiber 2 runs and
  // nothing is heard.
  script::Scheduler scheduler;
  scheduler.setBaseSlice(-1, 3);
  scheduler.setRoundLimit(-1);
  std::vector<std::unique_ptr<script::Script>> scripts;
  QStringList heard;
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_unique<script::Script>();
    s->addModule(QStringLiteral("m.vbs"), i == 1 ? QStringLiteral("x = 1\n") : QStringLiteral("Do : x = x + 1 : Loop\n"));
    ASSERT_TRUE(s->compile());
    ASSERT_TRUE(s->fiber().start());
    scripts.push_back(std::move(s));
  }
  for (int i = 0; i < 3; ++i) {
    scheduler.add(&scripts[i]->fiber(), 1, [&, i](FiberState state) {
      heard << QStringLiteral("%1:%2").arg(i).arg(static_cast<int>(state));
      if (i == 0) scheduler.remove(&scripts[2]->fiber());
    });
  }
  // The states are compared as integers because heard records them as text.
  const auto running = static_cast<int>(FiberState::Running);
  const auto finished = static_cast<int>(FiberState::Finished);
  EXPECT_EQ(scheduler.runRound(), 2);
  EXPECT_EQ(heard, (QStringList{QStringLiteral("0:%1").arg(running), QStringLiteral("1:%1").arg(finished)}));
  heard.clear();
  scheduler.remove(&scripts[0]->fiber());
  scheduler.add(&scripts[2]->fiber());  // back, without an observer
  EXPECT_EQ(scheduler.runRound(), 1);
  EXPECT_TRUE(heard.isEmpty());
}

}  // namespace
}  // namespace tarvix::test

namespace tarvix::test {
namespace {

TEST(FiberGuards, CompilingFromInsideTheRunningScriptIsRefused) {
  script::Script script;
  bool refused = false;
  script.setOutput([&](const QString&) {
    refused = !script.compile() && script.compileError().number == 5;
  });
  script.addModule(QStringLiteral("m.vbs"), QStringLiteral("Ext.Print 1\nExt.Print 2\n"));
  ASSERT_TRUE(script.compile());
  ASSERT_TRUE(script.fiber().start());
  EXPECT_EQ(script.fiber().runSlice(), script::FiberState::Finished);
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace tarvix::test
