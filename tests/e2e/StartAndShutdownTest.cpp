/*
 * Starts the program as a child process and checks how each kind of start ends: a scheduler start
 * that closes itself, a second start that hands off to a running copy, SIGTERM while a modal
 * message waits, a refusal while a runner process of this user is up, and the --version and --help
 * paths. Each test goes through the shared fixture. start() launches the program, waitForFinished
 * is bounded by kRunLimitMs, and then the exit status, exit code, output and settings file are
 * checked. Tests that need a visible message create a PrivateDisplay and skip when it has no name.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "ProgramFixture.h"
#include "profile/clsProfile.h"
#include "support/NamedProcess.h"

namespace tarvix {
namespace {

using StartAndShutdownTest = test::ProgramFixture;
using test::kRunLimitMs;

// Somebody is at this screen: the program's own X display.
QProcessEnvironment attended(const QProcessEnvironment& offscreen, const QString& display) {
  // Copies the offscreen environment and overrides only the platform plugin and the display, so
  // every other variable the fixture set stays as it was.
  QProcessEnvironment environment = offscreen;
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("DISPLAY"), display);
  return environment;
}

TEST_F(StartAndShutdownTest, AStartedSchedulerClosesTheProgramThroughTheShutdownWatch) {
  const QString project = writeSelfClosingProject();
  QProcess tarvix;
  start(tarvix, {project, QStringLiteral("start")});
  // The project closes the program by itself, so the program must end within the limit without any
  // signal from the test.
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs)) << "the program did not close itself";
  EXPECT_EQ(tarvix.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(tarvix.exitCode(), 0) << tarvix.readAll().toStdString();

  // Reading the settings back shows the shutdown path saved them: the sections must be exactly
  // these three, in this order, and the first recent path must be the project just run.
  const clsProfile settings(settingsFile());
  EXPECT_EQ(settings.GetSectNames(),
            (QStringList{QStringLiteral("RecentProject"), QStringLiteral("FormSize"), QStringLiteral("Option")}));
  EXPECT_EQ(settings.GetString(QStringLiteral("RecentProject"), QStringLiteral("RecentPath1"), QString()), project);
  EXPECT_FALSE(QFile::exists(folder("config") + QStringLiteral("/Tarvix/Tarvix.ini")))
      << "a writable program folder keeps the settings";
}

TEST_F(StartAndShutdownTest, ASecondStartEndsAtOnceAndSigtermClosesLikeAForcedClose) {
  // The hand-added [Mine] section and LoadHelp=0 let the test tell a rewritten file from the old
  // one: afterwards [Mine] must be gone while LoadHelp keeps its 0.
  writeText(settingsFile(), "[Mine]\r\nKey=1\r\n[Option]\r\nLoadHelp=0\r\n");
  QProcess first;
  start(first, {QStringLiteral("--automation")});
  // The first copy listens once it is up; a second start finds it.
  waitUntilListening();

  QProcess second;
  start(second, {});
  // The second copy must end on its own with code 0 while the first keeps running, which shows it
  // handed over instead of taking over.
  ASSERT_TRUE(second.waitForFinished(kRunLimitMs));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
  // SIGTERM must give a normal exit with code 0 and a rewritten settings file, the same result as
  // closing the window.
  ASSERT_TRUE(first.waitForFinished(kRunLimitMs));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAll().toStdString();
  const clsProfile settings(settingsFile());
  EXPECT_EQ(settings.GetSectNames(),
            (QStringList{QStringLiteral("RecentProject"), QStringLiteral("FormSize"), QStringLiteral("Option")}))
      << "the hand-added section is gone";
  // The default of -1 makes a lost key fail the check instead of matching by chance.
  EXPECT_EQ(settings.GetInt(QStringLiteral("Option"), QStringLiteral("LoadHelp"), -1), 0);
}

TEST_F(StartAndShutdownTest, SigtermEndsTheProgramAlsoWhileAStartupMessageWaits) {
  const test::PrivateDisplay display;
  if (display.name().isEmpty()) GTEST_SKIP() << "no X server (Xvfb) to show the message on";
  const QString project = writeSelfClosingProject();
  QFile::remove(folder("project") + QStringLiteral("/closes.csv"));  // the open reports the missing file
  QProcess tarvix;
  start(tarvix, {project}, false, attended(environment(), display.name()));
  ASSERT_FALSE(tarvix.waitForFinished(3000)) << "the message waits for an answer";
  ::kill(static_cast<pid_t>(tarvix.processId()), SIGTERM);
  // The signal must still end the program normally while the modal message is open, and the
  // settings file must exist afterwards, so shutdown got past the dialog.
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_EQ(tarvix.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(tarvix.exitCode(), 0);
  EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(StartAndShutdownTest, ARunningFreeStandingRunnerRefusesADesktopStartWithAMessage) {
  const test::PrivateDisplay display;
  if (display.name().isEmpty()) GTEST_SKIP() << "no X server (Xvfb) to show the message on";
  // Starts a process named ixoscript owned by this user, which the program must see as a running
  // free-standing runner.
  const test::NamedProcess runner(QStringLiteral("ixoscript"), test::NamedProcess::Owner::ThisUser);
  ASSERT_TRUE(runner.running());

  QProcess tarvix;
  start(tarvix, {writeSelfClosingProject(), QStringLiteral("start")}, false, attended(environment(), display.name()));
  EXPECT_FALSE(tarvix.waitForFinished(3000)) << "the refusal waits for its message to be read";
  ::kill(static_cast<pid_t>(tarvix.processId()), SIGTERM);
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_EQ(tarvix.exitStatus(), QProcess::NormalExit);
  // Exit code 1 after SIGTERM marks the refusal path, unlike the 0 of an ordinary signalled close.
  EXPECT_EQ(tarvix.exitCode(), 1);
  EXPECT_FALSE(QFile::exists(settingsFile())) << "the main window never loaded";
}

TEST_F(StartAndShutdownTest, HelpAndVersionPrintAndEndBeforeAnythingStarts) {
  QProcess tarvix;
  start(tarvix, {QStringLiteral("--version")});
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_EQ(tarvix.exitCode(), 0);
  // --version must print a line that starts with the program name and end before the settings file
  // is created.
  EXPECT_TRUE(tarvix.readAll().startsWith("Tarvix "));
  EXPECT_FALSE(QFile::exists(settingsFile()));

  // The same QProcess is reused for the second start once the first has finished.
  start(tarvix, {QStringLiteral("--help")});
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_TRUE(tarvix.readAll().contains("--automation"));
}

}  // namespace
}  // namespace tarvix
