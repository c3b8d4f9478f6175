#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "profile/clsProfile.h"

namespace tarvix {
namespace {

constexpr int kRunLimitMs = 30000;

// The real program, copied with its texts into a private program folder, run
// offscreen with a private home, configuration, data and runtime folder.
class StartAndShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const char* name : {"program", "home", "config", "data", "runtime", "project"})
      ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(name)));
    QFile::setPermissions(folder("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const char* name : {"tarvix", "LangRes.dll", "scriptbank_master_en.mdb", "scriptbank_master_ja.mdb"}) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIX_BIN_DIR "/") + QString::fromLatin1(name),
                              folder("program") + u'/' + QString::fromLatin1(name)))
          << name;
    }
  }

  QString folder(const char* name) const { return root_.filePath(QString::fromLatin1(name)); }
  QString settingsFile() const { return folder("program") + QStringLiteral("/Tarvix.ini"); }

  void start(QProcess& process, const QStringList& arguments) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(folder("program") + QStringLiteral("/tarvix"), arguments);
    ASSERT_TRUE(process.waitForStarted());
  }

  // A project whose scheduler-start task sets the watched Vars slot, so that
  // the program closes itself.
  QString writeSelfClosingProject() const {
    const QString project = folder("project");
    writeText(project + QStringLiteral("/stop.vbs"), "Sub Main\r\n  Vars(10).Value = 1\r\nEnd Sub\r\n");
    writeText(project + QStringLiteral("/closes.csv"), "");
    writeText(project + QStringLiteral("/closes.ixp"),
              "[grdScripts(1)]\r\nFile=.\\stop.vbs\r\nStartup=Main\r\nChecked=True\r\nLocked=False\r\nSystem=False\r\n"
              "[Task(1)]\r\nFileName=.\\stop.vbs\r\nStartup=Main\r\nType=1\r\nStartTime=0:00:00\r\n"
              "StartSchedule=2026/01/01\r\nEndTime=0:00:00\r\nEndSchedule=2026/01/01\r\nEndEnable=False\r\n"
              "EveryDate=1\r\nRepeat=False\r\nRepeatTime=0\r\nCheck=True\r\n"
              "[Properties]\r\nShutdown=1\r\nSDVarsID=10\r\nSDDelay=0\r\nTaskDelayCheck=1\r\nTaskDelay=3\r\n"
              "[Version]\r\nAppVersion=1.2\r\n");
    return project + QStringLiteral("/closes.ixp");
  }

  static void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QTemporaryDir root_;
};

TEST_F(StartAndShutdownTest, AStartedSchedulerClosesTheProgramThroughTheShutdownWatch) {
  const QString project = writeSelfClosingProject();
  QProcess tarvix;
  start(tarvix, {project, QStringLiteral("start")});
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs)) << "the program did not close itself";
  EXPECT_EQ(tarvix.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(tarvix.exitCode(), 0) << tarvix.readAll().toStdString();

  const clsProfile settings(settingsFile());
  EXPECT_EQ(settings.GetSectNames(),
            (QStringList{QStringLiteral("RecentProject"), QStringLiteral("FormSize"), QStringLiteral("Option")}));
  EXPECT_EQ(settings.GetString(QStringLiteral("RecentProject"), QStringLiteral("RecentPath1"), QString()), project);
  EXPECT_FALSE(QFile::exists(folder("config") + QStringLiteral("/Tarvix/Tarvix.ini")))
      << "a writable program folder keeps the settings";
}

TEST_F(StartAndShutdownTest, ASecondStartEndsAtOnceAndSigtermClosesLikeAForcedClose) {
  writeText(settingsFile(), "[Mine]\r\nKey=1\r\n[Option]\r\nLoadHelp=0\r\n");
  QProcess first;
  start(first, {QStringLiteral("--automation")});
  // The first copy listens once it is up; a second start finds it.
  const QString socket = folder("runtime") + u'/';
  for (int i = 0; i < 100 && QDir(socket).entryList({QStringLiteral("*.socket")}, QDir::System).isEmpty(); ++i)
    QThread::msleep(100);

  QProcess second;
  start(second, {});
  ASSERT_TRUE(second.waitForFinished(kRunLimitMs));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
  ASSERT_TRUE(first.waitForFinished(kRunLimitMs));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAll().toStdString();
  const clsProfile settings(settingsFile());
  EXPECT_EQ(settings.GetSectNames(),
            (QStringList{QStringLiteral("RecentProject"), QStringLiteral("FormSize"), QStringLiteral("Option")}))
      << "the hand-added section is gone";
  EXPECT_EQ(settings.GetInt(QStringLiteral("Option"), QStringLiteral("LoadHelp"), -1), 0);
}

TEST_F(StartAndShutdownTest, SigtermEndsTheProgramAlsoWhileAStartupMessageWaits) {
  const QString project = writeSelfClosingProject();
  QFile::remove(folder("project") + QStringLiteral("/closes.csv"));  // the open reports the missing file
  QProcess tarvix;
  start(tarvix, {project});
  ASSERT_FALSE(tarvix.waitForFinished(3000)) << "the message waits for an answer";
  ::kill(static_cast<pid_t>(tarvix.processId()), SIGTERM);
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_EQ(tarvix.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(tarvix.exitCode(), 0);
  EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(StartAndShutdownTest, ARunningFreeStandingRunnerRefusesTheStart) {
  const QString runner = folder("home") + QStringLiteral("/ixoscript");
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), runner));
  QProcess engine;
  engine.start(runner, {QStringLiteral("60")});
  ASSERT_TRUE(engine.waitForStarted());

  QProcess tarvix;
  start(tarvix, {writeSelfClosingProject(), QStringLiteral("start")});
  EXPECT_FALSE(tarvix.waitForFinished(3000)) << "the refusal waits for its message to be read";
  ::kill(static_cast<pid_t>(tarvix.processId()), SIGTERM);
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_EQ(tarvix.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(tarvix.exitCode(), 1);
  EXPECT_FALSE(QFile::exists(settingsFile())) << "the main window never loaded";
  engine.kill();
  engine.waitForFinished();
}

TEST_F(StartAndShutdownTest, HelpAndVersionPrintAndEndBeforeAnythingStarts) {
  QProcess tarvix;
  start(tarvix, {QStringLiteral("--version")});
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_EQ(tarvix.exitCode(), 0);
  EXPECT_TRUE(tarvix.readAll().startsWith("Tarvix "));
  EXPECT_FALSE(QFile::exists(settingsFile()));

  start(tarvix, {QStringLiteral("--help")});
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_TRUE(tarvix.readAll().contains("--automation"));
}

}  // namespace
}  // namespace tarvix
