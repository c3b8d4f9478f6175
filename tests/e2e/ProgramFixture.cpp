/*
 * Gives each end-to-end test a throwaway copy of the program: SetUp lays out program, home,
 * config, data, runtime and project folders in a temporary directory and copies the binary and its
 * resource files in, environment points the program at those folders, and start launches the copy.
 * Other helpers wait for a socket or for standard error texts, run tarvixctl and write project
 * files; PrivateDisplay runs an Xvfb server of its own.
 */
#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace tarvix::test {

void ProgramFixture::SetUp() {
  ASSERT_TRUE(root_.isValid());
  for (const char* name : {"program", "home", "config", "data", "runtime", "project"})
    ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(name)));
  // Owner-only, as the XDG base directory rules expect of a runtime folder.
  QFile::setPermissions(folder("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  for (const char* name : {"tarvix", "LangRes.dll", "scriptbank_master_en.mdb", "scriptbank_master_ja.mdb"}) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIX_BIN_DIR "/") + QString::fromLatin1(name),
                            folder("program") + u'/' + QString::fromLatin1(name)))
        << name;
  }
}

QProcessEnvironment ProgramFixture::environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("HOME"), folder("home"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
  return environment;
}

void ProgramFixture::start(QProcess& process, const QStringList& arguments, bool apart,
                           const QProcessEnvironment& env) const {
  // A default-constructed environment is empty, so callers that pass none get environment().
  process.setProcessEnvironment(env.isEmpty() ? environment() : env);
  process.setProcessChannelMode(apart ? QProcess::SeparateChannels : QProcess::MergedChannels);
  process.start(folder("program") + QStringLiteral("/tarvix"), arguments);
  ASSERT_TRUE(process.waitForStarted());
}

void ProgramFixture::waitUntilListening() const {
  const QDir runtime(folder("runtime"));
  // Up to 300 rounds of 100 ms, 30 s in all, for a socket to appear; QDir::System is needed
  // because sockets are neither files nor folders, and the wait ends quietly when time runs out.
  for (int i = 0; i < 300 && runtime.entryList({QStringLiteral("*.socket")}, QDir::System).isEmpty(); ++i)
    QThread::msleep(100);
}

bool ProgramFixture::waitForError(QProcess& process, QString& seen, const QStringList& texts) {
  const auto all = [&] {
    return std::all_of(texts.cbegin(), texts.cend(), [&](const QString& text) { return seen.contains(text); });
  };
  // seen belongs to the caller and keeps growing, so texts read by an earlier call still count;
  // with no texts the loop never runs and true comes back.
  for (int i = 0; i < kRunLimitMs / 100 && !all(); ++i) {
    process.waitForReadyRead(100);
    seen += QString::fromUtf8(process.readAllStandardError());
  }
  return all();
}

QString ProgramFixture::tarvixctl(const QStringList& arguments, const QProcessEnvironment& env) {
  QProcess tool;
  tool.setProcessEnvironment(env);
  tool.start(QStringLiteral(TARVIX_BIN_DIR "/tarvixctl"), arguments);
  // Runs the built tool from TARVIX_BIN_DIR, not the copy; a run that outlasts kRunLimitMs gives
  // an empty string.
  if (!tool.waitForFinished(kRunLimitMs)) return {};
  return QString::fromUtf8(tool.readAllStandardOutput());
}

QString ProgramFixture::writeSelfClosingProject(const QByteArray& moreTasks, bool closes) const {
  const QString project = folder("project");
  // The other tasks have had their turn when it closes the program.
  writeText(project + QStringLiteral("/stop.vbs"),
            closes ? "Sub Main\r\n  Ext.Delay 1500\r\n  Vars(10).Value = 1\r\nEnd Sub\r\n" : "Sub Main\r\nEnd Sub\r\n");
  writeText(project + QStringLiteral("/closes.csv"), "");
  writeText(project + QStringLiteral("/closes.ixp"),
            "[grdScripts(1)]\r\nFile=.\\stop.vbs\r\nStartup=Main\r\nChecked=True\r\nLocked=False\r\nSystem=False\r\n"
            "[Task(1)]\r\nFileName=.\\stop.vbs\r\nStartup=Main\r\nType=1\r\nStartTime=0:00:00\r\n"
            "StartSchedule=2026/01/01\r\nEndTime=0:00:00\r\nEndSchedule=2026/01/01\r\nEndEnable=False\r\n"
            "EveryDate=1\r\nRepeat=False\r\nRepeatTime=0\r\nCheck=True\r\n" +
                moreTasks +
                "[Properties]\r\nShutdown=1\r\nSDVarsID=10\r\nSDDelay=0\r\nTaskDelayCheck=1\r\nTaskDelay=3\r\n"
                "[Version]\r\nAppVersion=1.2\r\n");
  return project + QStringLiteral("/closes.ixp");
}

void ProgramFixture::writeText(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

PrivateDisplay::PrivateDisplay() {
  // The server writes the number of the display it found free.
  server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("1024x768x24")});
  if (!server_.waitForStarted()) return;
  // -displayfd 1 makes Xvfb print the display number it chose on standard output; this waits up to
  // 10 s for that line, stopping early if the server exits.
  for (int i = 0; i < 100 && !server_.canReadLine() && server_.state() == QProcess::Running; ++i)
    server_.waitForReadyRead(100);
  const QByteArray number = server_.readLine().trimmed();
  if (!number.isEmpty()) name_ = u':' + QString::fromLatin1(number);
}

PrivateDisplay::~PrivateDisplay() {
  if (server_.state() == QProcess::NotRunning) return;
  server_.terminate();
  if (!server_.waitForFinished(5000)) server_.kill();
  server_.waitForFinished();
}

}  // namespace tarvix::test
