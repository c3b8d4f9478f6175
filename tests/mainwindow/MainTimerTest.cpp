/*
 * Drives MainTimer over a project fixture on a manual clock, calling beat() by hand instead of
 * waiting for a real timer. The fixture answers the timer's questions about visible rows and the
 * minimised state, and records the forced flag of each closeRequested signal. The shutdown watch
 * is armed on Vars entry 10. The tests cover arming, disarming and the delay of that watch, which
 * rows a beat polls, the panel watch, and the row update after a script is saved under a new name.
 */
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "engine/context/DataStoreLink.h"
#include "engine/context/EngineContext.h"
#include "engine/panel/Dialdeck.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "mainwindow/MainTimer.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

// The main timer over a project, beaten by hand on a manual clock: a window
// that reports which rows are on screen and whether it is minimised.
class MainTimerTest : public ProjectFixture {
 protected:
  // The timer is built from the project and a data store link of the default context. manual is
  // declared before timer, so it exists by the time the body installs it as the clock.
  MainTimerTest() : timer(*project, processRoot->defaultContext()->connectDataStore()) {
    // The timer reads time from the installed clock; the destructor uninstalls it so no later test
    // reads a destroyed clock.
    setClock(&manual);
    // The lambdas read the fields when called, so a test changes visible or minimized at any point
    // and the next beat sees it.
    timer.visibleRows = [this] { return visible; };
    timer.isMinimized = [this] { return minimized; };
    connect();
  }
  ~MainTimerTest() override { setClock(nullptr); }

  void connect() {
    QObject::connect(&timer, &MainTimer::closeRequested, [this](bool forced) {
      closes.push_back(forced);
    });
  }

  // Beats once a second until the timer asks to close; the number of beats.
  int beatsUntilClose(int limit) {
    // Each beat comes one second after the last. The result is the 1-based beat that produced the
    // first close, or -1 within the limit. A close already recorded ends the loop at beat 1, so
    // callers clear closes first.
    for (int beat = 1; beat <= limit; ++beat) {
      manual.advanceMs(1000);
      timer.beat();
      if (!closes.empty()) return beat;
    }
    return -1;
  }

  void watchShutdown(int delay) {
    // The properties alone do nothing until ApplyShutdownWatch reads them.
    project->properties.m_chkShutdown = 1;
    project->properties.m_lVarsID = 10;
    project->properties.m_lShutdownDelay = delay;
    timer.ApplyShutdownWatch();
  }

  void addScripts(int count) {
    // Scripts are named s00.vbs, s01.vbs and so on, padded to two digits.
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("s%1.vbs").arg(i, 2, 10, QLatin1Char('0'))), {},
                                        true, false, false, {}));
  }

  ManualClock manual;
  MainTimer timer;
  std::pair<int, int> visible{-1, -1};
  bool minimized = false;
  std::vector<bool> closes;
};

TEST_F(MainTimerTest, ShutdownWatchClosesWithoutAskingFiveToSevenBeatsAfterTheValueTurnsNonZero) {
  store->setValue(10, Variant(std::int32_t(7)));
  watchShutdown(5);
  EXPECT_EQ(store->value(10).toLong(), 0) << "a newly armed watch starts from zero";
  // With the value still zero, a beat requests no close.
  timer.beat();
  EXPECT_TRUE(closes.empty());

  store->setValue(10, Variant(std::int32_t(1)));
  const int beats = beatsUntilClose(20);
  // With delay 5, the close comes on beat 5, 6 or 7, which allows for beats falling either side of
  // the deadline.
  EXPECT_GE(beats, 5);
  EXPECT_LE(beats, 7);
  ASSERT_EQ(closes.size(), 1u);
  // true marks a forced close, one that asks nothing.
  EXPECT_TRUE(closes.front());
  EXPECT_TRUE(timer.forcedClose());
}

TEST_F(MainTimerTest, ValueBackToZeroDisarmsAndALaterValueWaitsTheFullDelayAgain) {
  watchShutdown(5);
  store->setValue(10, Variant(std::int32_t(1)));
  // After three beats the deadline is still ahead, so the watch stays armed.
  EXPECT_EQ(beatsUntilClose(3), -1);
  EXPECT_TRUE(timer.armed());
  store->setValue(10, Variant(std::int32_t(0)));
  // Zero disarms the watch; ten more beats pass without a close.
  EXPECT_EQ(beatsUntilClose(10), -1);
  EXPECT_FALSE(timer.armed());

  store->setValue(10, Variant(std::int32_t(2)));
  const int beats = beatsUntilClose(20);
  EXPECT_GE(beats, 5);
  EXPECT_LE(beats, 7);
}

TEST_F(MainTimerTest, DelaysOfAMinuteOrMoreCountFromNowInsteadOfClosingAtOnce) {
  // For example, with delay 60 the first beat after the value turns 1 sets the deadline to now
  // plus 60 seconds, and the close comes on beat 61 or 62.
  for (const int delay : {0, 59, 60, 90, 3600}) {
    SCOPED_TRACE(delay);
    closes.clear();
    watchShutdown(delay);
    store->setValue(10, Variant(std::int32_t(1)));
    timer.beat();
    ASSERT_TRUE(timer.armed());
    EXPECT_EQ(timer.deadline(), manual.now().addSecs(delay));
    const int beats = beatsUntilClose(delay + 3);
    EXPECT_GE(beats, delay + 1);
    EXPECT_LE(beats, delay + 2);
    // Resetting to zero and beating once disarms the watch before the next delay is tried.
    store->setValue(10, Variant(std::int32_t(0)));
    timer.beat();
  }
}

// Turning the option off and applying again releases the watch, so a nonzero value later is
// ignored.
TEST_F(MainTimerTest, WatchOffDropsTheHandleAndNothingCloses) {
  watchShutdown(0);
  EXPECT_TRUE(timer.shutdownWatchOn());
  project->properties.m_chkShutdown = 0;
  timer.ApplyShutdownWatch();
  EXPECT_FALSE(timer.shutdownWatchOn());
  store->setValue(10, Variant(std::int32_t(1)));
  EXPECT_EQ(beatsUntilClose(5), -1);
}

TEST_F(MainTimerTest, OnlyRowsOnScreenArePolled) {
  addScripts(5);
  // Only rows 1 and 2 of five are on screen.
  visible = {1, 2};
  project->SetPolling(false);
  // Switching polling off and on restarts it.
  project->SetPolling(true);  // starts the timer, so a pass covers every visible row
  timer.beat();
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    const bool polled = row == 1 || row == 2;
    // A polled row shows the LStr(101) state text; the rows off screen keep an empty state.
    EXPECT_EQ(project->scripts().text(row, ScriptList::State), polled ? LStr(101) : QString());
  }
}

TEST_F(MainTimerTest, TheBeatThatStartsPollingPollsOnlyTheFirstVisibleRow) {
  addScripts(3);
  visible = {0, 2};
  // No beat is made here: turning polling on alone polls row 0, the first visible row, and leaves
  // row 1 untouched.
  project->SetPolling(false);
  project->SetPolling(true);
  EXPECT_EQ(project->scripts().text(0, ScriptList::State), LStr(101));
  EXPECT_EQ(project->scripts().text(1, ScriptList::State), QString());
  EXPECT_TRUE(timer.isActive());
}

TEST_F(MainTimerTest, MinimisedWindowPollsNothingButBothWatchesAct) {
  addScripts(2);
  visible = {0, 1};
  minimized = true;
  project->SetPolling(false);
  project->SetPolling(true);
  // Minimised, a beat polls no row, even though both rows are visible.
  timer.beat();
  EXPECT_EQ(project->scripts().text(0, ScriptList::State), QString());

  timer.m_chkPanelx = 1;
  engine::Dialdeck* panel = project->m_objPanel();
  ASSERT_NE(panel, nullptr);
  // Starting and then hiding the panel, with the panel option on, makes the next beat request a
  // close that is not forced and stops the timer.
  panel->call(u"PanelStart", CallKind::Method);
  panel->call(u"Hide", CallKind::Method);
  timer.beat();
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_FALSE(closes.front()) << "a panel close asks the usual questions";
  EXPECT_FALSE(timer.isActive());

  closes.clear();
  timer.m_chkPanelx = 0;
  // The timer is inactive now, yet a hand-called beat still runs the shutdown watch. With delay 0
  // it closes on the second beat.
  watchShutdown(0);
  store->setValue(10, Variant(std::int32_t(1)));
  EXPECT_EQ(beatsUntilClose(3), 2);
}

TEST_F(MainTimerTest, PanelWatchWaitsAfterACancelledCloseUntilThePanelWasVisibleAgain) {
  timer.m_chkPanelx = 1;
  engine::Dialdeck* panel = project->m_objPanel();
  panel->call(u"PanelStart", CallKind::Method);
  // A cancelled close marks the panel close as seen, so the still-hidden panel does not request
  // another close.
  timer.closeCancelled();
  timer.beat();
  EXPECT_TRUE(closes.empty());
  EXPECT_TRUE(timer.panelCloseSeen());
  // Once a beat sees the panel shown, the mark is cleared and hiding it again requests a close.
  panel->call(u"Show", CallKind::Method);
  timer.beat();
  EXPECT_FALSE(timer.panelCloseSeen());
  panel->call(u"Hide", CallKind::Method);
  timer.beat();
  EXPECT_EQ(closes.size(), 1u);
}

TEST_F(MainTimerTest, AScriptSavedUnderANewNameShowsItsRelativeNameAndModifiesTheProject) {
  addScripts(1);
  project->SettingPath = path(QStringLiteral("p.ixp"));
  project->setModified(false);
  // Row 0 must be on screen for the beat to update it.
  visible = {0, 0};
  engine::IxoScript* script = project->scripts().GetRowScript(0);
  ASSERT_TRUE(script->saveFile(path(QStringLiteral("renamed.vbs"))));
  // Setting the FileNameChanged flag tells the next beat to refresh the row. The beat writes the
  // name relative to the project folder with a backslash, marks the project modified and clears
  // the flag.
  script->call(u"FileNameChanged", CallKind::PropertyLet, {Variant(true)});
  timer.beat();
  EXPECT_EQ(project->scripts().text(0, ScriptList::File), QStringLiteral(".\\renamed.vbs"));
  EXPECT_TRUE(project->isModified());
  EXPECT_FALSE(script->fileNameChanged());
}

}  // namespace
}  // namespace tarvix::test
