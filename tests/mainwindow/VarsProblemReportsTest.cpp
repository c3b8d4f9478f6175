/*
 * Tests that a damaged Vars.db is reported through VarsProblemReports as one log line plus one
 * exclamation message box. The report comes out whether the damage is found while the reporter
 * already exists or before the log was created. ScriptedPrompts stands in for the message boxes
 * and records them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/PromptService.h"
#include "engine/store/VarsStore.h"
#include "mainwindow/VarsProblemReports.h"
#include "project/MessageLog.h"
#include "support/ScriptedPrompts.h"

namespace tarvix {
namespace {

// A Vars.db that is not a database.
bool writeDamagedStore(const QTemporaryDir& folder) {
  QFile file(folder.filePath("Vars.db"));
  // Writes 8000 bytes of repeated text that cannot be read as a database; returns false if the
  // file cannot be written.
  return file.open(QIODevice::WriteOnly) && file.write(QByteArray("damaged ").repeated(1000)) > 0;
}

TEST(VarsProblemReports, ADamagedVarsFileIsLoggedWithAWarningBoxOnce) {
  test::ScriptedPrompts prompts;
  QTemporaryDir folder;
  ASSERT_TRUE(writeDamagedStore(folder));
  MessageLog log;
  {
    // The reporter lives only inside this block, and the store opens, writes and flushes while it
    // exists.
    VarsProblemReports reports(log);
    engine::VarsStore store(folder.path(), 10, 5);
    store.setValue(1, Variant(1));
    // The flush must succeed even though the file on disk was damaged.
    EXPECT_TRUE(store.flush());
  }
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_TRUE(log.lines()[0].contains("Vars.db"));
  ASSERT_EQ(prompts.records.size(), 1u);
  // The box shows exactly the logged line.
  EXPECT_EQ(prompts.records[0].text, log.lines()[0]);
  EXPECT_EQ(prompts.records[0].style, int{MsgBox::Exclamation});
}

// The program's own store opens before its window and message log.
TEST(VarsProblemReports, ADamagedFileFoundBeforeTheLogExistedIsLoggedWhenItDoes) {
  test::ScriptedPrompts prompts;
  QTemporaryDir folder;
  ASSERT_TRUE(writeDamagedStore(folder));
  engine::VarsStore store(folder.path(), 10, 5);
  ASSERT_FALSE(store.damagedFileKeptAs().isEmpty());
  MessageLog log;
  // A reporter created after the store must still pick up the damage that the store recorded in
  // damagedFileKeptAs.
  VarsProblemReports reports(log);
  ASSERT_EQ(log.lines().size(), 1);
  // The log line must name the path the damaged file was kept under.
  EXPECT_TRUE(log.lines()[0].contains(store.damagedFileKeptAs())) << log.lines()[0].toStdString();
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].style, int{MsgBox::Exclamation});
}

}  // namespace
}  // namespace tarvix
