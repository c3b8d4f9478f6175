// Several modules compiled as one script: their top-level code shares one
// procedure, so each module's member calls need call sites of their own.
#include <gtest/gtest.h>

#include "ScriptRunner.h"

namespace tarvix::test {
namespace {

TEST(Modules, TopLevelCodeOfEachModuleRuns) {
  const ScriptRun run = runScript(QStringList{QStringLiteral("Ext.Print 1\n"), QStringLiteral("Dim x\n")});
  EXPECT_EQ(run.state, script::FiberState::Finished);
  EXPECT_EQ(run.output, QStringList{QStringLiteral("1")});
}

TEST(Modules, MemberCallsInLaterModulesFindTheirMembers) {
  const ScriptRun run = runScript(QStringList{
      QStringLiteral("Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add 1, 2\n"),
      QStringLiteral("d.Add 3, 4\nExt.Print d.Count & \" \" & d.Item(3)\n"),
      QStringLiteral("Ext.Print d.Exists(1)\n")});
  EXPECT_EQ(run.state, script::FiberState::Finished);
  EXPECT_EQ(run.output, (QStringList{QStringLiteral("2 4"), QStringLiteral("True")}));
}

}  // namespace
}  // namespace tarvix::test
