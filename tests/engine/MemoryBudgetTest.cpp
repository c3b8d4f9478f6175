// A script that asks for more memory than its budget gets error 7 before
// anything is allocated; the budget is the process's setting, here made
// small so that the test itself stays small.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ScriptRunner.h"
#include "base/TextFile.h"
#include "dispatch/MemoryBudget.h"

namespace tarvix {
namespace {

constexpr qint64 kBudget = qint64(8) << 20;

class MemoryBudgetTest : public ::testing::Test {
 protected:
  void SetUp() override { setMemoryBudget(kBudget); }
  void TearDown() override { setMemoryBudget(0); }
  QTemporaryDir dir;
};

TEST_F(MemoryBudgetTest, GrowingPastTheBudgetIsErrorSevenInThatScriptOnly) {
  const QString big = dir.filePath("big.txt");
  ASSERT_TRUE(writeFileAtomic(big, QByteArray(kBudget, 'x')));
  const struct {
    const char* name;
    QString source;
  } cases[] = {
      {"ReDim", "ReDim b(268435454)"},
      {"ReDim Preserve", "ReDim b(10)\nReDim Preserve b(1000000)"},
      {"Dim of two dimensions", "Dim b(1000, 1000)"},
      {"doubling a string", "s = \"x\"\nDo\ns = s & s\nLoop"},
      {"appending in place", "s = \"\"\nDo\ns = s & String(100000, \"y\")\nLoop"},
      {"String", "s = String(100000000, \"z\")"},
      {"Space", "s = Space(100000000)"},
      {"Replace", "s = Replace(Space(1000000), \" \", Space(100))"},
      {"Split into many parts", "a = Split(Space(3000000), \" \")"},
      {"Join", "Dim a(100)\nFor i = 0 To 100: a(i) = Space(100000): Next\ns = Join(a, \"\")"},
      {"reading a large file",
       "Set f = CreateObject(\"Scripting.FileSystemObject\").OpenTextFile(\"" + big + "\")\ns = f.ReadAll"},
  };
  for (const auto& c : cases) {
    const test::ScriptRun run = test::runScript(c.source);
    EXPECT_EQ(run.state, script::FiberState::Error) << c.name;
    EXPECT_EQ(run.error.number, 7) << c.name << ": " << run.error.description.toStdString();
  }
  // What fits the budget still runs, and the error can be handled.
  const test::ScriptRun fits = test::runScript(QStringLiteral(
      "ReDim b(10000)\ns = Space(1000000)\nOn Error Resume Next\nReDim c(100000000)\n"
      "Ext.Print Err.Number & \" \" & UBound(b) & \" \" & Len(s)"));
  EXPECT_EQ(fits.state, script::FiberState::Finished);
  EXPECT_EQ(fits.output, QStringList{"7 10000 1000000"});
}

}  // namespace
}  // namespace tarvix
