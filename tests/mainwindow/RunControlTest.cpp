/*
 * Tests RunControl, which decides which scripts of the project's list a command acts on and then
 * starts, pauses or stops them. The target depends on runTarget: by default it is the selected
 * rows in row order, Checked gives the checked rows, and All gives the whole collection in the
 * order the scripts were added. The window target is only the current row. The fixture adds five
 * endlessly looping scripts in reverse order, so that row order and collection order differ and
 * each script keeps its state until a command changes it.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "lang/FlagText.h"
#include "lang/modLocale.h"
#include "mainwindow/RunControl.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

// Five scripts added in the order e, d, c, b, a: the list sorts them a..e,
// so the collection's order (e first) differs from the rows' order.
class RunControlTest : public ProjectFixture {
 protected:
  // run is built on the list before the body adds any scripts, so it has to read the list each
  // time it is asked rather than keep a copy taken here.
  RunControlTest() : run(project->scripts()) {
    for (const char* name : {"e", "d", "c", "b", "a"}) {
      // Each script loops forever with a 50 ms delay per pass, so once started it stays running
      // until a Stop command ends it.
      const QString file = writeScript(QString::fromLatin1(name) + QStringLiteral(".vbs"),
                                       QStringLiteral("Sub Main\r\n  Do\r\n    Ext.Delay 50\r\n  Loop\r\nEnd Sub\r\n"));
      EXPECT_TRUE(project->AddIxoScript(file, QStringLiteral("Main"), true, false, false, {}));
    }
  }

  QStringList names(const QList<engine::IxoScript*>& scripts) const {
    QStringList result;
    for (engine::IxoScript* script : scripts) result << QFileInfo(script->fileName()).baseName();
    return result;
  }

  // Gives the states in row order (a to e). In these tests 0 is idle, 1 is running, 2 is paused
  // and -1 means stopped by an error.
  QList<int> states() const {
    QList<int> result;
    for (int row = 0; row < project->scripts().count(); ++row)
      result << project->scripts().GetRowScript(row)->scriptState();
    return result;
  }

  RunControl run;
};

TEST_F(RunControlTest, TargetsFollowTheSelectionTheCheckMarksOrTheCollection) {
  ScriptList& list = project->scripts();
  list.setSelection(4, 1);  // rows 5 to 2, selected upwards
  // The rows are sorted a to e, so rows 4 to 1 hold e, d, c and b, and the targets come out in row
  // order whichever way the selection was made.
  EXPECT_EQ(names(run.runTargets()), QStringList({"b", "c", "d", "e"}));
  EXPECT_EQ(names(run.windowTargets()), QStringList({"e"})) << "the window target is the current row only";

  run.runTarget = RunControl::Checked;
  list.setText(0, ScriptList::Checked, FlagText(false));
  list.setText(2, ScriptList::Checked, FlagText(false));
  // Rows 0 and 2 (a and c) are unchecked, which leaves b, d and e, so every script must have been
  // added checked.
  EXPECT_EQ(names(run.runTargets()), QStringList({"b", "d", "e"}));
  for (int row = 0; row < list.count(); ++row) list.setText(row, ScriptList::Checked, FlagText(false));
  EXPECT_TRUE(run.runTargets().isEmpty());

  run.runTarget = RunControl::All;
  EXPECT_EQ(names(run.runTargets()), QStringList({"e", "d", "c", "b", "a"}));
}

TEST_F(RunControlTest, StartPauseAndStopAllActOnTheirTargets) {
  project->scripts().setSelection(3, 1);
  run.runCommand(RunControl::Start);
  // The selection covers rows 3 to 1, so only b, c and d start, and a and e stay idle.
  EXPECT_EQ(states(), QList<int>({0, 1, 1, 1, 0}));
  run.runCommand(RunControl::Pause);
  EXPECT_EQ(states(), QList<int>({0, 2, 2, 2, 0}));

  project->scripts().setSelection(0, 0);
  run.runCommand(RunControl::CycleStart);
  EXPECT_EQ(states()[0], 1);
  run.runCommand(RunControl::StopAll);
  EXPECT_EQ(states(), QList<int>({0, 0, 0, 0, 0})) << "Stop All ignores the Selected target";
}

TEST_F(RunControlTest, StopBringsAScriptStoppedByAnErrorBackToIdle) {
  engine::IxoScript* script = project->scripts().GetRowScript(0);
  script->setSourceText(QStringLiteral("Sub Main\r\n  x = 1 / 0\r\nEnd Sub\r\n"));
  project->scripts().setSelection(0, 0);
  run.runCommand(RunControl::Start);
  // The division by zero ends the script with an error, which shows as -1. runUntil keeps events
  // flowing until that happens.
  ASSERT_TRUE(runUntil([&] { return script->scriptState() == -1; }));
  run.runCommand(RunControl::Stop);
  EXPECT_EQ(script->scriptState(), 0);

  script->setSourceText(QStringLiteral("Sub Main(\r\n"));  // does not compile
  run.runCommand(RunControl::Start);
  // A script that fails to compile is already at -1 when Start returns, so there is nothing to
  // wait for.
  ASSERT_EQ(script->scriptState(), -1);
  run.runCommand(RunControl::Stop);
  EXPECT_EQ(script->scriptState(), 0);
}

TEST_F(RunControlTest, TargetToolTipNamesTheTargetCaptionWithoutItsAccessKey) {
  const struct {
    const char* caption;
    const char* shown;
  } cases[] = {
      {"&Checked", "Checked"},
      {"Sele&cted", "Selected"},
      {"\xE9\x81\xB8\xE6\x8A\x9E(&S)", "\xE9\x81\xB8\xE6\x8A\x9E"},
      {"Save && Run", "Save & Run"},
      {"All", "All"},
      {"Trailing&", "Trailing&"},
  };
  // A single & before a letter is dropped, a trailing (&x) is removed together with its
  // parentheses, && becomes one &, and a lone & at the end is kept. The cleaned caption then goes
  // into string 129 as " [caption]".
  for (const auto& c : cases) {
    EXPECT_EQ(RunControl::targetToolTip(129, QString::fromUtf8(c.caption)),
              LFormat(129, QStringLiteral(" [") + QString::fromUtf8(c.shown) + u']'))
        << c.caption;
  }
}

}  // namespace
}  // namespace tarvix::test
