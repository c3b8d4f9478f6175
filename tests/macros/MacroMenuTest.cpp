/*
 * Tests MacroMenu, which maps Macro menu indexes to slots and tool-bar keys, builds the captions
 * and starts a slot's procedure in its listed script, and MacroEditor, the working copy that
 * writes back to the project only on commit. SetUp adds one script whose Sub Go prints "go".
 * runs() waits for that script to go idle and counts its output lines, so each macro started on it
 * adds one line.
 */
#include <QSignalSpy>

#include "engine/instance/IxoScript.h"
#include "macros/MacroEditor.h"
#include "macros/MacroMenu.h"
#include "project/MessageLog.h"
#include "project/RunLog.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class MacroMenuTest : public ProjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(project->AddIxoScript(
        writeScript(QStringLiteral("m.vbs"), QStringLiteral("Sub Go\r\n Ext.Print \"go\"\r\nEnd Sub\r\n")), {}, true,
        false, false, {}));
    file = project->scripts().text(0, ScriptList::File);
  }
  // Every slot built here starts the procedure Go, which the script from SetUp defines.
  clsMacroSetting macro(bool enabled, const QString& hint, const QString& fileName) const {
    clsMacroSetting m;
    m.bEnabled = enabled;
    m.strFileName = fileName;
    m.strStartup = QStringLiteral("Go");
    m.strToolHint = hint;
    return m;
  }
  // Whether the log holds the line, whatever its time ("hh:mm:ss" first).
  bool logged(const QString& line) const {
    // Log lines begin with an 8-character "hh:mm:ss" time, so both sides are compared from index 8
    // on.
    for (const QString& shown : project->log().lines())
      if (shown.mid(8) == line.mid(8)) return true;
    return false;
  }
  int runs() {
    engine::IxoScript& script = *project->scripts().GetRowScript(0);
    // Waits for state 0 so that a started macro has finished printing before the lines are
    // counted.
    runUntil([&] { return script.scriptState() == 0; });
    return static_cast<int>(script.output().size());
  }

  QString file;
};

TEST_F(MacroMenuTest, IndexesMapToSlotsKeysAndSeparators) {
  const struct {
    int index;
    int slot;
    const char* key;
  } cases[] = {{1, 0, ""},     {2, 1, "f1"},   {5, 4, "f4"},   {6, 0, ""},      {7, 5, "f5"},
               {11, 0, ""},    {15, 12, "f12"}, {17, 13, "f13"}, {22, 17, "f17"}, {25, 20, "f20"},
               {26, 0, ""},    {27, 0, "reg"}, {0, 0, ""},     {28, 0, ""}};
  // The cases fit index = slot + (slot + 3) / 4; for example, slot 13 gives 13 + 4 = 17.
  // Separators and out-of-range indexes give slot 0 and no key, and index 27 gives the "reg" key.
  for (const auto& c : cases) {
    EXPECT_EQ(MacroMenu::slotOfIndex(c.index), c.slot) << c.index;
    EXPECT_EQ(MacroMenu::toolBarKey(c.index), QString::fromLatin1(c.key)) << c.index;
    // The reverse mapping is checked only for real slots, since slot 0 has no index of its own.
    if (c.slot) {
      EXPECT_EQ(MacroMenu::indexOfSlot(c.slot), c.index);
    }
  }
}

TEST_F(MacroMenuTest, CaptionsShowTheHintOfEnabledSlotsOnly) {
  project->macros[0] = macro(true, QStringLiteral("Start line"), file);
  project->macros[1] = macro(false, QStringLiteral("Hidden"), file);
  const QStringList captions = MacroMenu::menuOpened(*project);
  ASSERT_EQ(captions.size(), 20);
  // Menu captions carry an '&' mnemonic before the number, and a disabled slot shows no hint,
  // unlike the editor's labels.
  EXPECT_EQ(captions[0], QStringLiteral("F&1 - Start line"));
  EXPECT_EQ(captions[1], QStringLiteral("F&2 - "));
  EXPECT_EQ(captions[19], QStringLiteral("F&20 - "));
}

TEST_F(MacroMenuTest, ChoosingStartsEnabledSlotsWhoseScriptIsListed) {
  project->macros[0] = macro(true, {}, file);
  project->macros[1] = macro(true, {}, file);
  project->macros[2] = macro(false, {}, file);
  project->macros[3] = macro(true, {}, QStringLiteral("gone.vbs"));

  // A disabled slot and a slot whose file is not in the script list still report Started, but run
  // nothing and prompt nothing.
  EXPECT_EQ(MacroMenu::choose(*project, MacroMenu::indexOfSlot(3)), MacroMenu::Choice::Started);
  EXPECT_EQ(MacroMenu::choose(*project, MacroMenu::indexOfSlot(4)), MacroMenu::Choice::Started);
  EXPECT_EQ(runs(), 0) << "disabled, and not in the list";
  EXPECT_TRUE(prompts.records.empty()) << "nothing is reported";

  MacroMenu::choose(*project, MacroMenu::indexOfSlot(1));
  EXPECT_EQ(runs(), 1);
  MacroMenu::choose(*project, MacroMenu::indexOfSlot(2));
  EXPECT_EQ(runs(), 2) << "two slots on the same procedure start it twice";

  EXPECT_EQ(MacroMenu::choose(*project, MacroMenu::kRegisterIndex), MacroMenu::Choice::OpenEditor);
  // Index 6 is a separator, so choosing it does nothing.
  EXPECT_EQ(MacroMenu::choose(*project, 6), MacroMenu::Choice::Nothing);
}

TEST_F(MacroMenuTest, AMacroLeavesTheScriptsOwnStartProcedureAndABusyScriptAlone) {
  ASSERT_TRUE(project->AddIxoScript(
      writeScript(QStringLiteral("own.vbs"),
                  QStringLiteral("Sub Main\r\n Ext.Print \"own\"\r\n Do\r\n  Ext.Delay 10\r\n Loop\r\nEnd Sub\r\n"
                                 "Sub Go\r\n Ext.Print \"go\"\r\nEnd Sub\r\n")),
      QStringLiteral("Main"), true, false, false, {}));
  // Its own startup procedure Main prints "own" and then loops with delays until it is stopped,
  // which keeps the script busy.
  engine::IxoScript& script = *project->scripts().GetRowScript(1);
  project->macros[0] = macro(true, {}, project->scripts().text(1, ScriptList::File));

  // Idle: the macro's procedure runs, the script keeps its own.
  MacroMenu::choose(*project, MacroMenu::indexOfSlot(1));
  ASSERT_TRUE(runUntil([&] { return script.scriptState() == 0; }));
  EXPECT_EQ(script.output(), QStringList{QStringLiteral("go")});
  EXPECT_EQ(script.startupProcedure(), QStringLiteral("Main"));
  // The log names slot 0 as 1.
  EXPECT_TRUE(logged(RunLog::macroStarted(1, project->macros[0].strFileName, QStringLiteral("Go"))));

  // Busy: nothing changes and the log says why.
  script.startScript(1);
  ASSERT_TRUE(runUntil([&] { return script.output().contains(QStringLiteral("own")); }));
  ASSERT_EQ(script.scriptState(), 1);
  // While the script is busy, choosing the macro only logs macroBusy; nothing is queued, so after
  // the stop "go" appears once and the next Start runs Main again.
  MacroMenu::choose(*project, MacroMenu::indexOfSlot(1));
  EXPECT_EQ(script.startupProcedure(), QStringLiteral("Main"));
  EXPECT_TRUE(logged(RunLog::macroBusy(1, project->macros[0].strFileName)));
  EXPECT_TRUE(prompts.records.empty());
  script.stopScript(1);
  ASSERT_TRUE(runUntil([&] { return script.scriptState() == 0; }));
  EXPECT_EQ(script.output().count(QStringLiteral("go")), 1) << "the busy script did not run the macro";
  script.startScript(1);
  ASSERT_TRUE(runUntil([&] { return script.output().count(QStringLiteral("own")) == 2; }));
  EXPECT_EQ(script.scriptState(), 1) << "the next Start runs the script's own job";
  script.stopScript(1);
}

TEST_F(MacroMenuTest, EditorWritesBackOnlyOnCommit) {
  project->macros[2] = macro(true, QStringLiteral("three"), file);
  project->macros[4] = macro(false, QStringLiteral("five"), file);
  project->setModified(false);
  QSignalSpy toolTips(project.get(), &Project::macroToolTipsChanged);

  {
    // An editor dropped without commit leaves the project untouched, even after clearAll.
    MacroEditor dropped(*project);
    dropped.clearAll();
    EXPECT_EQ(dropped.table()[2].strToolHint, QString());
  }
  EXPECT_EQ(project->macros[2].strToolHint, QStringLiteral("three"));

  MacroEditor editor(*project);
  EXPECT_EQ(editor.label(4), QStringLiteral("F5 - five")) << "labels show disabled slots' hints too";
  editor.show(2);
  clsMacroSetting edited = editor.shown();
  edited.strToolHint = QStringLiteral("edited");
  edited.strFileName = QStringLiteral("typed.vbs");
  // choose stores the shown slot's edited values in the working copy before switching to slot 4;
  // the project still holds "three".
  editor.choose(4, edited);
  EXPECT_EQ(editor.label(2), QStringLiteral("F3 - edited"));
  EXPECT_EQ(project->macros[2].strToolHint, QStringLiteral("three"));

  // commit writes the working copy and the given shown values, sets the modified flag and emits
  // macroToolTipsChanged once; tool-tips are filled only for enabled slots.
  editor.commit(*project, editor.shown());
  EXPECT_EQ(project->macros[2].strToolHint, QStringLiteral("edited"));
  EXPECT_EQ(project->macros[2].strFileName, QStringLiteral("typed.vbs"));
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(toolTips.count(), 1);
  EXPECT_EQ(project->macroToolTips[2], QStringLiteral("edited"));
  EXPECT_EQ(project->macroToolTips[4], QString()) << "a disabled slot shows no tool-tip";
}

}  // namespace
}  // namespace tarvix::test
