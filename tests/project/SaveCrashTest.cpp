#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <thread>

#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

using SaveCrashTest = ProjectFixture;

// A child process saves a big project over and over, alternating between two
// contents, and is killed at a random moment. Whatever the moment, the
// project file holds one of the two complete contents.
TEST_F(SaveCrashTest, KilledSaveLeavesTheOldOrTheNewFile) {
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("s%1.vbs").arg(i, 4, 10, QLatin1Char('0'))), {}, true,
                                      false, false, {}));
  }
  const QString file = path(QStringLiteral("big.ixp"));
  QByteArray contents[2];
  for (int variant : {1, 0}) {
    project->properties.m_lTaskDelay = variant;
    ASSERT_TRUE(project->SaveProject(file));
    contents[variant] = readFile(file);
  }
  ASSERT_NE(contents[0], contents[1]);

  QRandomGenerator random(20261212);
  for (int trial = 0; trial < 100; ++trial) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int variant = 1;; variant ^= 1) {
        project->properties.m_lTaskDelay = variant;
        project->SaveProject(file);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(2000, 60000)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const QByteArray now = readFile(file);
    ASSERT_TRUE(now == contents[0] || now == contents[1]) << "trial " << trial << ": " << now.size() << " bytes";
  }
  Project reopened(*varsTexts);
  EXPECT_TRUE(reopened.OpenProject(file));
  EXPECT_EQ(reopened.scripts().count(), 300);
}

}  // namespace
}  // namespace tarvix::test
