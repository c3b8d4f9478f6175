/*
 * Checks runs where nobody answers. An --automation or offscreen start must answer every prompt by
 * itself, log the answer and go on. A runner process of the same user ends such a start with exit
 * code 1, while one owned by another user does not. The service-manager notify socket receives
 * READY, WATCHDOG pings from the event loop, and STOPPING. Projects are written as INI-like text
 * built by task() and wrapped by the fixture's writeSelfClosingProject. Expected messages are
 * built from the program's own localized strings, so the suite loads the language resources once
 * before any test runs.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "ProgramFixture.h"
#include "lang/modLocale.h"
#include "support/NamedProcess.h"

namespace tarvix::test {
namespace {

// The same text is used in the generated script and in the expected answered message, so the two
// cannot drift apart.
constexpr const char* kQuestion = "Stop the pump?";

// A task of the scheduler start for a script of the project folder; listed
// adds the script's row, without it the task cannot start its script.
QByteArray task(int number, const char* script, bool listed = true) {
  QByteArray text;
  if (listed) {
    // Lines end in CRLF and the script path is relative to the project folder; number goes into
    // both the grdScripts and the Task section headers, so a task and its script row share it.
    text += QByteArrayLiteral("[grdScripts(") + QByteArray::number(number) + ")]\r\nFile=.\\" + script +
            "\r\nStartup=Main\r\nChecked=True\r\nLocked=False\r\nSystem=False\r\n";
  }
  // Apart from number and script, the task section is the same for every call.
  return text + QByteArrayLiteral("[Task(") + QByteArray::number(number) + ")]\r\nFileName=.\\" + script +
         "\r\nStartup=Main\r\nType=1\r\nStartTime=0:00:00\r\nStartSchedule=2026/01/01\r\nEndTime=0:00:00\r\n"
         "EndSchedule=2026/01/01\r\nEndEnable=False\r\nEveryDate=1\r\nRepeat=False\r\nRepeatTime=0\r\nCheck=True\r\n";
}

class UnattendedRunTest : public ProgramFixture {
 protected:
  // Loads the language resources once for the suite, so that LStr and LFormat build the exact text
  // the program prints.
  static void SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

  // The project with a task whose script asks, one whose script fails and
  // one whose script is not in the project.
  QString writeAskingProject(bool closes) const {
    // ask.vbs prints the MsgBox result, so an unattended answer shows up both in the log and on
    // the error stream; broken.vbs raises an error from Main.
    writeText(folder("project") + QStringLiteral("/ask.vbs"),
              QByteArrayLiteral("Sub Main\r\n  Ext.Print MsgBox(\"") + kQuestion + "\", vbYesNo)\r\nEnd Sub\r\n");
    writeText(folder("project") + QStringLiteral("/broken.vbs"), "Sub Main\r\n  Err.Raise 5\r\nEnd Sub\r\n");
    // Task 4 names gone.vbs with neither a grdScripts row nor a file; closes is passed straight
    // through to writeSelfClosingProject.
    return writeSelfClosingProject(task(2, "ask.vbs") + task(3, "broken.vbs") + task(4, "gone.vbs", false), closes);
  }

  // Fills the localized format 24101 with the prompt and the text of the chosen answer, so each
  // test compares the whole reported line.
  static QString answered(const QString& prompt, int answerText) { return LFormat(24101, prompt, LStr(answerText)); }
};

TEST_F(UnattendedRunTest, AnAutomationStartAnswersEveryPromptAtOnceLogsItAndGoesOn) {
  const QString project = writeAskingProject(false);
  const QString sheet = folder("project") + QStringLiteral("/closes.csv");
  QFile::remove(sheet);
  // closes.csv was just removed, so opening it here fails and yields the exact error text the
  // program gets when the project opens.
  QFile missing(sheet);
  missing.open(QIODevice::ReadOnly);
  const QString sheetProblem = answered(missing.errorString(), 24104);

  QProcess tarvix;
  start(tarvix, {QStringLiteral("--automation")}, true);
  // A handed-over project is only picked up once the first copy listens, so the later start has to
  // wait for that.
  waitUntilListening();
  // A later start hands its project over; opening it reports the missing sheet.
  QProcess later;
  // The later start passes the project path to the running copy and exits at once with 0.
  start(later, {project});
  ASSERT_TRUE(later.waitForFinished(kRunLimitMs));
  EXPECT_EQ(later.exitCode(), 0);
  QString errors;
  EXPECT_TRUE(waitForError(tarvix, errors, {sheetProblem})) << errors.toStdString();

  // tarvixctl talks to the running copy; switching the scheduler on starts the tasks, and the
  // MsgBox in ask.vbs must then be answered without waiting.
  EXPECT_EQ(tarvixctl({QStringLiteral("scheduler"), QStringLiteral("on")}).trimmed(), QStringLiteral("on"));
  const QString question = answered(QString::fromLatin1(kQuestion), 24107);
  EXPECT_TRUE(waitForError(tarvix, errors, {question})) << errors.toStdString();

  const QString log = tarvixctl({QStringLiteral("log")});
  EXPECT_TRUE(log.contains(sheetProblem)) << log.toStdString();
  EXPECT_TRUE(log.contains(question)) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("ask.vbs: ") + question)) << "the line names the script";
  EXPECT_TRUE(tarvixctl({QStringLiteral("status")}).contains(QStringLiteral("ask.vbs"))) << "the handed project is open";

  EXPECT_EQ(tarvix.state(), QProcess::Running) << "nothing waits and nothing ended it";
  ::kill(static_cast<pid_t>(tarvix.processId()), SIGTERM);
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_EQ(tarvix.exitCode(), 0);
}

TEST_F(UnattendedRunTest, AnotherUsersRunnerDoesNotStopAnOffscreenStart) {
  if (!NamedProcess::canRunAsNobody()) GTEST_SKIP() << "starting another user's process needs the superuser";
  const NamedProcess runner(QStringLiteral("ixoscript"), NamedProcess::Owner::Nobody);
  ASSERT_TRUE(runner.running());

  QProcess tarvix;
  // A runner owned by another user must not count: the offscreen start runs its tasks, closes with
  // 0, and its error stream carries the answered question.
  start(tarvix, {writeAskingProject(true), QStringLiteral("start")}, true);
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs)) << "the program closes itself";
  EXPECT_EQ(tarvix.exitCode(), 0);
  const QString errors = QString::fromUtf8(tarvix.readAllStandardError());
  EXPECT_TRUE(errors.contains(answered(QString::fromLatin1(kQuestion), 24107))) << errors.toStdString();
}

TEST_F(UnattendedRunTest, TheUsersOwnRunnerEndsAnUnattendedStartWithAnError) {
  const NamedProcess runner(QStringLiteral("ixoscript"), NamedProcess::Owner::ThisUser);
  ASSERT_TRUE(runner.running());
  // Both kinds of unattended start must end at once with code 1 and print the runner error with
  // its answer, before any settings are written.
  for (const QStringList& arguments : {QStringList{QStringLiteral("--automation")},
                                       QStringList{writeSelfClosingProject(), QStringLiteral("start")}}) {
    QProcess tarvix;
    start(tarvix, arguments, true);
    ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs)) << "no message waits";
    EXPECT_EQ(tarvix.exitCode(), 1);
    const QString errors = QString::fromUtf8(tarvix.readAllStandardError());
    EXPECT_TRUE(errors.contains(answered(LStr(203), 24104))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(settingsFile())) << "the main window never loaded";
  }
}

// The service manager's side of the notify socket.
class NotifySocket {
 public:
  // Binds a datagram socket at path so that the program, given that path in NOTIFY_SOCKET, can
  // send to it; bound_ records whether both socket and bind succeeded.
  explicit NotifySocket(const QString& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The copy is cut one byte short of sun_path, so the zeroed address always keeps a terminating
    // zero.
    std::memcpy(address.sun_path, name.constData(), std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~NotifySocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool bound() const { return bound_; }

  // The messages that arrive within that time.
  QStringList receive(int ms) {
    // Collects messages until ms have passed. Each round sets the receive timeout to the time
    // left, so recv never waits past the deadline. One datagram may carry several
    // newline-separated lines, and each line is kept as its own entry. With ms 0 the loop never
    // runs and nothing is read.
    QStringList messages;
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
      // For example, 1250 ms left gives a timeout of 1 s and 250000 µs.
      timeval wait{static_cast<time_t>(left / 1000), static_cast<suseconds_t>(left % 1000 * 1000)};
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      char buffer[4096];
      const ssize_t size = ::recv(fd_, buffer, sizeof buffer, 0);
      // A timeout returns -1 and adds nothing; the loop then checks the time again.
      if (size > 0) messages += QString::fromUtf8(buffer, size).split(u'\n', Qt::SkipEmptyParts);
    }
    return messages;
  }

 private:
  QString path_;
  int fd_ = -1;
  bool bound_ = false;
};

// The pings come from a timer of the main event loop. Stopping the process
// (SIGSTOP) halts that loop as a hang would; the manager must hear nothing
// until it runs again.
TEST_F(UnattendedRunTest, TheServiceManagerHearsFromTheEventLoopUntilItHangs) {
  // idle.vbs does nothing, so the program stays up with an open project and only its timer pings
  // remain.
  writeText(folder("project") + QStringLiteral("/idle.vbs"), QByteArrayLiteral("Sub Main\r\nEnd Sub\r\n"));
  const QString project = writeSelfClosingProject(task(2, "idle.vbs"), false);

  // The socket has to be bound before the start, or READY=1 could be sent before anyone listens.
  NotifySocket manager(folder("runtime") + QStringLiteral("/notify"));
  ASSERT_TRUE(manager.bound());
  QProcessEnvironment env = environment();
  env.insert(QStringLiteral("NOTIFY_SOCKET"), folder("runtime") + QStringLiteral("/notify"));
  env.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("400000"));  // alive every 200 ms
  QProcess tarvix;
  start(tarvix, {project, QStringLiteral("start")}, true, env);

  QStringList heard = manager.receive(0);
  // Polls in 500 ms steps, for at most kRunLimitMs in total, until READY=1 arrives, keeping the
  // earlier lines for the failure message.
  for (int i = 0; i < kRunLimitMs / 500 && !heard.contains(QStringLiteral("READY=1")); ++i) heard += manager.receive(500);
  ASSERT_TRUE(heard.contains(QStringLiteral("READY=1"))) << heard.join(u' ').toStdString();
  // At one ping every 200 ms, two seconds bring about ten, so at least two is a loose bound.
  EXPECT_GE(manager.receive(2000).count(QStringLiteral("WATCHDOG=1")), 2) << "alive while the loop runs";

  const auto pid = static_cast<pid_t>(tarvix.processId());
  // SIGSTOP freezes the whole process, its event loop included, and the process cannot catch it.
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  manager.receive(300);  // what was sent just before the stop
  EXPECT_EQ(manager.receive(2000).count(QStringLiteral("WATCHDOG=1")), 0) << "silent while the loop hangs";
  ASSERT_EQ(::kill(pid, SIGCONT), 0);
  EXPECT_GE(manager.receive(2000).count(QStringLiteral("WATCHDOG=1")), 2) << "alive again";

  ::kill(static_cast<pid_t>(tarvix.processId()), SIGTERM);
  ASSERT_TRUE(tarvix.waitForFinished(kRunLimitMs));
  EXPECT_EQ(tarvix.exitCode(), 0);
  // STOPPING=1 is sent during the SIGTERM shutdown, so it is already queued on the socket once the
  // process has ended.
  EXPECT_TRUE(manager.receive(100).contains(QStringLiteral("STOPPING=1")));
}

}  // namespace
}  // namespace tarvix::test
