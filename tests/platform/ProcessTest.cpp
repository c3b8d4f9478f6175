/*
 * Tests process helpers. FindProcess looks up running processes by executable name, and
 * PriorityClassOf maps an index to a priority class value that ApplyPriorityClass sets on a
 * process. ShellRun opens a file with a verb and returns a handle, or 0 when nothing is started,
 * and WaitForProcessEnd waits on a process id while the event loop keeps running. Several tests
 * start real child processes and kill them or wait for them before returning.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "base/TextFile.h"
#include "platform/ProcessPriority.h"
#include "platform/ProcessSearch.h"
#include "platform/ShellRun.h"
#include "support/NamedProcess.h"

namespace tarvix {
namespace {

TEST(FindProcess, MatchesExecutableNamesWithoutLetterCaseOrExeSuffix) {
  const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  EXPECT_TRUE(FindProcess(self));
  // The upper-case name with ".EXE" appended still finds the test binary.
  EXPECT_TRUE(FindProcess(self.toUpper() + ".EXE"));
  EXPECT_FALSE(FindProcess(self + "-not-running"));
  EXPECT_FALSE(FindProcess(""));
  // A bare ".exe" leaves an empty name and, like the empty string, matches nothing.
  EXPECT_FALSE(FindProcess(".exe"));
}

TEST(FindProcess, SeesOnlyTheUsersOwnProcessesAlsoForTheSuperuser) {
  if (!test::NamedProcess::canRunAsNobody()) GTEST_SKIP() << "starting another user's process needs the superuser";
  // The process id in the name keeps it apart from any other running process.
  const QString name = QStringLiteral("tarvix-probe-%1").arg(QCoreApplication::applicationPid());
  {
    // The foreign process ends at the close of this block, before a process of the same name is
    // started as this user.
    const test::NamedProcess foreign(name, test::NamedProcess::Owner::Nobody);
    ASSERT_TRUE(foreign.running());
    EXPECT_FALSE(FindProcess(name)) << "another user's process";
  }
  const test::NamedProcess own(name, test::NamedProcess::Owner::ThisUser);
  ASSERT_TRUE(own.running());
  EXPECT_TRUE(FindProcess(name));
}

TEST(PriorityClassOf, FollowsTheIndexTable) {
  const std::pair<qint16, qint32> cases[] = {{0, 64}, {1, 16384}, {2, 32}, {3, 32768},
                                             {4, 128}, {5, 256},  {6, 0},  {-1, 0}};
  for (const auto& [index, expected] : cases) EXPECT_EQ(PriorityClassOf(index), expected) << index;
}

TEST(ApplyPriorityClass, LowersAProcessToIdle) {
  QProcess child;
  child.start("sleep", {"5"});
  ASSERT_TRUE(child.waitForStarted());
  EXPECT_TRUE(ApplyPriorityClass(child.processId(), PriorityClass::Idle));
  // getpriority can return -1 as a real value, so errno is cleared before the call.
  errno = 0;
  // Idle sets the child's nice value to 19.
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(child.processId())), 19);
  // An unknown class value is refused.
  EXPECT_FALSE(ApplyPriorityClass(child.processId(), 12345));
  child.kill();
  child.waitForFinished();
}

// A program named by a project or a script is never started by opening it.
TEST(ShellRun, NeverStartsAProgram) {
  QTemporaryDir dir;
  const QString marker = dir.filePath("ran");
  const QString script = dir.filePath("job.sh");
  // The script would create the marker if anything executed it.
  ASSERT_TRUE(writeTextFileAtomic(script, "#!/bin/sh\necho ran > '" + marker + "'\n"));
  QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
  for (const char* verb : {"open", "", "explore"}) EXPECT_EQ(ShellRun(verb, script, 1), 0) << verb;
  // Gives an asynchronously started process 200 ms to leave its marker before the check.
  QThread::msleep(200);
  EXPECT_FALSE(QFile::exists(marker));
}

TEST(ShellRun, WaitingKeepsTheEventLoopRunning) {
  QProcess child;
  child.start("sleep", {"0.4"});
  ASSERT_TRUE(child.waitForStarted());
  bool timerRan = false;
  // The timer is due at 50 ms, before the 0.4 s sleep ends, so it only fires if events are
  // processed during the wait.
  QTimer::singleShot(50, [&] { timerRan = true; });
  WaitForProcessEnd(child.processId());
  EXPECT_TRUE(timerRan);
  // Once the child has been reaped, waiting on its id and on 0 both return at once.
  child.waitForFinished();
  WaitForProcessEnd(child.processId());  // an ended process returns at once
  WaitForProcessEnd(0);
}

TEST(ShellRun, GivesNoHandleForMissingFilesAndUnknownVerbs) {
  QTemporaryDir dir;
  EXPECT_EQ(ShellRun("open", dir.filePath("missing.txt"), 1), 0);
  // "print" is not a known verb, so even an existing folder gives 0.
  EXPECT_EQ(ShellRun("print", dir.path(), 1), 0);
}

}  // namespace
}  // namespace tarvix
