/*
 * Runs the built tarvixctl program as a child process against BusFixture's hidden main window and
 * automation server. The tests check its exit codes, printed text and JSON output, and what it
 * changed in the scripts, variable store, CSV data, log, window visibility, project file and
 * scheduler. The server answers from this thread, so run and follow keep this thread's event loop
 * turning while the child runs; a blocking wait would stall both sides. The exit codes expected
 * here are 0 for success, 1 when Tarvix refuses a request or a step fails, 2 for a bad command
 * line, 3 when Tarvix cannot be reached and 4 when no script matches the target.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "BusFixture.h"
#include "engine/instance/IxoScript.h"
#include "engine/instance/ScriptWindow.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "project/MessageLog.h"
#include "project/Project.h"

namespace tarvix::test {
namespace {

// A Main that loops forever with a delay, so a started script keeps running until it is stopped.
const QString kLoop = QStringLiteral("Sub Main\r\n  Do\r\n    Ext.Delay 5\r\n  Loop\r\nEnd Sub\r\n");

struct Finished {
  int exit = -1;
  QString out;
  QString err;
};

// Runs the real tarvixctl against the fixture's bus while this thread keeps
// answering its calls.
class TarvixctlTest : public BusFixture {
 protected:
  // Each test needs the server on the bus; when it is missing, the server's own error text
  // explains why.
  void SetUp() override { ASSERT_TRUE(started) << server->errorText().toStdString(); }

  // TARVIX_BIN_DIR is a macro naming the folder of the built programs.
  static QString program() { return QStringLiteral(TARVIX_BIN_DIR "/tarvixctl"); }

  // Waits in a local event loop instead of waitForFinished, so this thread keeps serving
  // tarvixctl's calls. The loop also ends when the program fails to start, or after 20 s, so a
  // hung child cannot hold up the test indefinitely.
  Finished run(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    process.start(program(), arguments);
    loop.exec();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
  }

  // Starts a following command (vars watch, log -f) and calls `trigger`
  // every 100 ms until the process printed `expected`, then ends it; its
  // output.
  QString follow(const QStringList& arguments, const std::function<void()>& trigger, const QString& expected) {
    // The child inherits DBUS_SESSION_BUS_ADDRESS, which PrivateBus pointed at the private bus.
    QProcess process;
    process.start(program(), arguments);
    EXPECT_TRUE(process.waitForStarted());
    QString out;
    // Each round makes a change, then waits 100 ms in QTest::qWait, which processes events so the
    // server can publish the change and answer the child. The output gathered so far is checked
    // each round, for up to 10 s.
    EXPECT_TRUE(waitFor(
        [&] {
          trigger();
          QTest::qWait(100);
          out += QString::fromUtf8(process.readAllStandardOutput());
          return out.contains(expected);
        },
        10000)) << out.toStdString();
    // Following commands do not end on their own, so the process is terminated, and anything still
    // buffered is appended.
    process.terminate();
    process.waitForFinished(5000);
    return out + QString::fromUtf8(process.readAllStandardOutput());
  }

  // Rows start at 0, while tarvixctl numbers scripts from 1: script(0) is the tool's script 1.
  engine::IxoScript& script(int row) { return *window->project().scripts().GetRowScript(row); }
};

TEST_F(TarvixctlTest, StatusShowsTheScriptListAsATableAndAsJson) {
  addScript(QStringLiteral("a.vbs"), kLoop, QStringLiteral("Main"));
  addScript(QStringLiteral("b.vbs"), kLoop);
  Finished done = run({QStringLiteral("status")});
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  // Expects one header line starting with "NO." and one line for each of the two scripts.
  const QStringList lines = done.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("NO.")));
  EXPECT_TRUE(lines[1].contains(path(QStringLiteral("a.vbs"))));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("Main")));
  // The first line shows a.vbs with its startup procedure Main; it has not been started, so it is
  // idle.
  EXPECT_TRUE(lines[1].contains(QStringLiteral("idle")));

  done = run({QStringLiteral("--json"), QStringLiteral("status")});
  const QJsonArray rows = QJsonDocument::fromJson(done.out.toUtf8()).array();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].toObject().value(QStringLiteral("file")).toString(), path(QStringLiteral("b.vbs")));
  EXPECT_EQ(rows[1].toObject().value(QStringLiteral("stateName")).toString(), QStringLiteral("idle"));
  // b.vbs is listed as checked even though it has no startup procedure.
  EXPECT_TRUE(rows[1].toObject().value(QStringLiteral("checked")).toBool());
}

TEST_F(TarvixctlTest, RunCommandsReachTheScriptsTheTargetNames) {
  addScript(QStringLiteral("a.vbs"), kLoop, QStringLiteral("Main"));
  addScript(QStringLiteral("b.vbs"), kLoop, QStringLiteral("Main"));
  // A target can be a number counted from 1, a bare file name, a full path or "all"; "1" starts
  // only the first script.
  Finished done = run({QStringLiteral("start"), QStringLiteral("1")});
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  EXPECT_EQ(script(0).scriptState(), 1);
  EXPECT_EQ(script(1).scriptState(), 0);

  // Pausing by bare name; the JSON answer lists the new state of each script it reached.
  done = run({QStringLiteral("--json"), QStringLiteral("pause"), QStringLiteral("a.vbs")});
  EXPECT_EQ(done.exit, 0);
  EXPECT_EQ(script(0).scriptState(), 2);
  EXPECT_EQ(QJsonDocument::fromJson(done.out.toUtf8()).array()[0].toObject().value(QStringLiteral("stateName")).toString(),
            QStringLiteral("paused"));

  // A step on the paused script, targeted by full path, leaves it paused.
  EXPECT_EQ(run({QStringLiteral("step"), path(QStringLiteral("a.vbs"))}).exit, 0);
  EXPECT_EQ(script(0).scriptState(), 2);
  // cycle on the idle second script leaves it in state 1, the same state start gives.
  EXPECT_EQ(run({QStringLiteral("cycle"), QStringLiteral("2")}).exit, 0);
  EXPECT_EQ(script(1).scriptState(), 1);
  EXPECT_EQ(run({QStringLiteral("stop"), QStringLiteral("all")}).exit, 0);
  EXPECT_EQ(script(0).scriptState(), 0);
  EXPECT_EQ(script(1).scriptState(), 0);

  // An unmatched name or number exits with 4 and names the target it could not match; a command
  // without any target is a usage error, 2.
  done = run({QStringLiteral("start"), QStringLiteral("nope.vbs")});
  EXPECT_EQ(done.exit, 4);
  EXPECT_TRUE(done.err.contains(QStringLiteral("no script matches nope.vbs"))) << done.err.toStdString();
  EXPECT_EQ(run({QStringLiteral("start"), QStringLiteral("9")}).exit, 4);
  EXPECT_EQ(run({QStringLiteral("start")}).exit, 2);
}

TEST_F(TarvixctlTest, BreakpointsAndThePausedScriptsStackAndVariables) {
  addScript(QStringLiteral("d.vbs"), QStringLiteral("Sub Main\r\n  Dim count\r\n  count = 7\r\n  Ext.Delay 5\r\nEnd Sub\r\n"),
            QStringLiteral("Main"));
  Finished done = run({QStringLiteral("break"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("count > 5")});
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  EXPECT_EQ(script(0).breakpointLines(), QList<int>{4});
  EXPECT_EQ(script(0).breakpoints().at(4).condition, QStringLiteral("count > 5"));
  EXPECT_EQ(run({QStringLiteral("start"), QStringLiteral("1")}).exit, 0);
  // A pause at the breakpoint shows as state 2.
  ASSERT_TRUE(waitFor([&] { return script(0).scriptState() == 2; }, 5000));

  done = run({QStringLiteral("stack"), QStringLiteral("d.vbs")});
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  EXPECT_TRUE(done.out.contains(QStringLiteral("Main"))) << done.out.toStdString();
  // Frame 0 lists count as an Integer, and its value comes as the text "7".
  done = run({QStringLiteral("--json"), QStringLiteral("variables"), QStringLiteral("1"), QStringLiteral("0")});
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  const QJsonObject first = QJsonDocument::fromJson(done.out.toUtf8()).array()[0].toObject();
  EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("count"));
  EXPECT_EQ(first.value(QStringLiteral("type")).toString(), QStringLiteral("Integer"));
  EXPECT_EQ(first.value(QStringLiteral("value")).toString(), QStringLiteral("7"));
  // A frame that is not there is the script's refusal.
  EXPECT_EQ(run({QStringLiteral("variables"), QStringLiteral("1"), QStringLiteral("3")}).exit, 1);

  EXPECT_EQ(run({QStringLiteral("unbreak"), QStringLiteral("1"), QStringLiteral("4")}).exit, 0);
  EXPECT_TRUE(script(0).breakpointLines().isEmpty());
  // A breakpoint needs a line, and the line must be a number; both mistakes are usage errors.
  EXPECT_EQ(run({QStringLiteral("break"), QStringLiteral("1")}).exit, 2);
  EXPECT_EQ(run({QStringLiteral("break"), QStringLiteral("1"), QStringLiteral("x")}).exit, 2);
  EXPECT_EQ(run({QStringLiteral("stack"), QStringLiteral("nope.vbs")}).exit, 4);
  // Stops the script, which is still paused at the breakpoint, before the fixture tears down.
  script(0).stopScript(1);
}

TEST_F(TarvixctlTest, ShowAndHideTheMainWindowOrTheTargetScriptWindows) {
  addScript(QStringLiteral("a.vbs"), kLoop);
  // Without a target, show and hide act on the main window; with a target they act on the matching
  // scripts' windows.
  EXPECT_EQ(run({QStringLiteral("show")}).exit, 0);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(run({QStringLiteral("hide")}).exit, 0);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(run({QStringLiteral("show"), QStringLiteral("1")}).exit, 0);
  EXPECT_TRUE(script(0).window().isVisible());
  EXPECT_EQ(run({QStringLiteral("hide"), QStringLiteral("all")}).exit, 0);
  EXPECT_FALSE(script(0).window().isVisible());
}

TEST_F(TarvixctlTest, OpenSaveAndTheSchedulerSwitch) {
  addScript(QStringLiteral("a.vbs"), kLoop);
  const QString file = path(QStringLiteral("p.ixp"));
  Finished done = run({QStringLiteral("--json"), QStringLiteral("save"), file});
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  // The JSON answer gives the saved path under "saved".
  EXPECT_EQ(QJsonDocument::fromJson(done.out.toUtf8()).object().value(QStringLiteral("saved")).toString(), file);
  EXPECT_TRUE(QFile::exists(file));

  // Saving under a name moves the program over to that file, and says so.
  const QString copy = path(QStringLiteral("copy.ixp"));
  done = run({QStringLiteral("save"), copy});
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  EXPECT_EQ(done.out, QStringLiteral("saved %1; Tarvix now works on this file\n").arg(copy));
  // A bare save writes to the current file and prints its path, which is now the copy.
  EXPECT_EQ(run({QStringLiteral("save")}).out.trimmed(), copy);
  // Saving back to p.ixp makes it the current file again for the open steps below.
  EXPECT_EQ(run({QStringLiteral("save"), file}).exit, 0);

  // Adding b.vbs leaves unsaved changes. Opening a missing file is a usage error, and the project
  // keeps both scripts.
  addScript(QStringLiteral("b.vbs"), kLoop);
  done = run({QStringLiteral("open"), path(QStringLiteral("missing.ixp"))});
  EXPECT_EQ(done.exit, 2);
  EXPECT_TRUE(done.err.contains(QStringLiteral("no such project file: ") + path(QStringLiteral("missing.ixp")))) << done.err.toStdString();
  EXPECT_EQ(window->project().scripts().count(), 2);
  // Opening over unsaved changes is refused with exit 1 and the program's text LStr(24000). With
  // --discard the file opens, and since it holds only a.vbs, one script remains.
  done = run({QStringLiteral("open"), file});
  EXPECT_EQ(done.exit, 1);
  EXPECT_TRUE(done.err.contains(LStr(24000))) << done.err.toStdString();
  EXPECT_EQ(run({QStringLiteral("open"), file, QStringLiteral("--discard")}).exit, 0);
  EXPECT_EQ(window->project().scripts().count(), 1);
  EXPECT_EQ(run({QStringLiteral("save")}).out.trimmed(), file);

  // The scheduler command prints the state it set; a word other than on or off is a usage error.
  done = run({QStringLiteral("scheduler"), QStringLiteral("on")});
  EXPECT_EQ(done.out.trimmed(), QStringLiteral("on"));
  EXPECT_TRUE(window->schedulerOn());
  EXPECT_EQ(run({QStringLiteral("scheduler"), QStringLiteral("off")}).out.trimmed(), QStringLiteral("off"));
  EXPECT_FALSE(window->schedulerOn());
  EXPECT_EQ(run({QStringLiteral("scheduler"), QStringLiteral("maybe")}).exit, 2);
}

TEST_F(TarvixctlTest, VarsGetSetInTheTypeAndTextForm) {
  // Only the first comma separates the type from the text: "8,hello, world" stores type 8 with the
  // text "hello, world", comma included.
  EXPECT_EQ(run({QStringLiteral("vars"), QStringLiteral("set"), QStringLiteral("12"), QStringLiteral("8,hello, world")}).exit, 0);
  EXPECT_EQ(store->value(12).toString(), QStringLiteral("hello, world"));
  EXPECT_EQ(run({QStringLiteral("vars"), QStringLiteral("get"), QStringLiteral("12")}).out, QStringLiteral("8,hello, world\n"));
  const Finished json = run({QStringLiteral("--json"), QStringLiteral("vars"), QStringLiteral("get"), QStringLiteral("12")});
  // get prints the same TYPE,TEXT form, and the JSON output puts it under "text".
  EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object().value(QStringLiteral("text")).toString(), QStringLiteral("8,hello, world"));

  // A value the server refuses gives exit 1 with its error number: "3,x" gives error 13. In JSON
  // the error comes as an object with a number, 9 for slot 0. A slot that is not a number at all
  // is a usage error, 2.
  Finished bad = run({QStringLiteral("vars"), QStringLiteral("set"), QStringLiteral("12"), QStringLiteral("3,x")});
  EXPECT_EQ(bad.exit, 1);
  EXPECT_TRUE(bad.err.contains(QStringLiteral("(error 13)"))) << bad.err.toStdString();
  bad = run({QStringLiteral("--json"), QStringLiteral("vars"), QStringLiteral("get"), QStringLiteral("0")});
  EXPECT_EQ(bad.exit, 1);
  EXPECT_EQ(QJsonDocument::fromJson(bad.out.toUtf8()).object().value(QStringLiteral("error")).toObject().value(QStringLiteral("number")).toInt(), 9);
  EXPECT_EQ(run({QStringLiteral("vars"), QStringLiteral("get"), QStringLiteral("x")}).exit, 2);
}

TEST_F(TarvixctlTest, VarsMistakesSayWhatIsWrongWithTheSlotOrTheValue) {
  // Read from the store, so the messages can be checked against the real slot range.
  const QString count = QString::number(store->count());
  struct Case {
    QStringList arguments;
    int exit;
    QStringList said;
  };
  // Text that is not a slot number is caught by tarvixctl itself with exit 2. A slot out of range,
  // or a value that does not convert, comes back from Tarvix with exit 1, an error number and a
  // hint about the right form.
  const Case cases[] = {
      {{QStringLiteral("get"), QStringLiteral("abc")}, 2, {QStringLiteral("\"abc\" is not a slot number: slots are numbered 1, 2, 3")}},
      {{QStringLiteral("set"), QStringLiteral("1.5"), QStringLiteral("3,1")}, 2, {QStringLiteral("\"1.5\" is not a slot number")}},
      {{QStringLiteral("watch"), QStringLiteral("4"), QStringLiteral("x")}, 2, {QStringLiteral("\"x\" is not a slot number")}},
      {{QStringLiteral("get"), QStringLiteral("0")}, 1, {QStringLiteral("there is no slot 0: the slots are numbered 1 to ") + count, QStringLiteral("(error 9)")}},
      {{QStringLiteral("set"), QString::number(store->count() + 1), QStringLiteral("3,1")}, 1, {QStringLiteral("the slots are numbered 1 to ") + count}},
      {{QStringLiteral("set"), QStringLiteral("12"), QStringLiteral("hello")},
       1,
       {QStringLiteral("VALUE takes the form TYPE,TEXT"), QStringLiteral("8,hello (text)"), QStringLiteral("\"hello\" does not convert"),
        QStringLiteral("(error 5)")}},
      {{QStringLiteral("set"), QStringLiteral("12"), QStringLiteral("3,x")}, 1, {QStringLiteral("VALUE takes the form TYPE,TEXT"), QStringLiteral("(error 13)")}},
  };
  // Slot 12 starts at 7; the check after the loop shows that none of the failed sets wrote to it.
  store->setValue(12, Variant(std::int32_t(7)));
  for (const Case& c : cases) {
    const Finished done = run(QStringList{QStringLiteral("vars")} + c.arguments);
    // Tags each failure with the case's arguments.
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(done.exit, c.exit) << done.err.toStdString();
    for (const QString& text : c.said) EXPECT_TRUE(done.err.contains(text)) << done.err.toStdString();
  }
  EXPECT_EQ(store->value(12).toLong(), 7);
}

TEST_F(TarvixctlTest, VersionNamesTheProgramAndItsVersion) {
  const Finished done = run({QStringLiteral("--version")});
  EXPECT_EQ(done.exit, 0);
  // TARVIX_VERSION comes from the build, as TARVIX_BIN_DIR does.
  EXPECT_EQ(done.out, QStringLiteral("tarvixctl " TARVIX_VERSION "\n"));
}

TEST_F(TarvixctlTest, VarsWatchPrintsEachChangeOfTheWatchedSlots) {
  // Counting up gives slot 4 a new value each round.
  std::int32_t next = 0;
  const QString out = follow(
      {QStringLiteral("vars"), QStringLiteral("watch"), QStringLiteral("4")},
      [&] {
        // Writes to the unwatched slot 5 in every round as well, so a filter that let them through
        // would show up in the output.
        store->setValue(5, Variant(std::int32_t(-1)));
        store->setValue(4, Variant(++next));
      },
      QStringLiteral("\n"));
  // Each line is the slot, a tab and the value as TYPE,TEXT; a 32-bit integer is printed with type
  // 3.
  EXPECT_TRUE(out.startsWith(QStringLiteral("4\t3,"))) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("5\t")));
}

TEST_F(TarvixctlTest, CsvGetAndPut) {
  // put writes the tab-separated text as two cells, a and b.
  EXPECT_EQ(run({QStringLiteral("csv"), QStringLiteral("put"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"),
                 QStringLiteral("2"), QStringLiteral("a\tb")})
                .exit,
            0);
  // get with two numbers prints the single cell b.
  EXPECT_EQ(run({QStringLiteral("csv"), QStringLiteral("get"), QStringLiteral("2"), QStringLiteral("2")}).out, QStringLiteral("b\n"));
  const Finished json = run({QStringLiteral("--json"), QStringLiteral("csv"), QStringLiteral("get"), QStringLiteral("2"),
                             QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2")});
  // With four numbers the JSON output is an array of rows of cells, and b is the second cell of
  // the first row.
  EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).array()[0].toArray()[1].toString(), QStringLiteral("b"));
  // A position of 5000 is refused by Tarvix with 1; a get with too few numbers is a usage error,
  // 2.
  EXPECT_EQ(run({QStringLiteral("csv"), QStringLiteral("get"), QStringLiteral("5000"), QStringLiteral("1")}).exit, 1);
  EXPECT_EQ(run({QStringLiteral("csv"), QStringLiteral("get"), QStringLiteral("1")}).exit, 2);
}

TEST_F(TarvixctlTest, LogPrintsTheLinesAndFollowsNewOnes) {
  window->project().log().WriteMessage(QStringLiteral("first line"));
  EXPECT_TRUE(run({QStringLiteral("log")}).out.contains(QStringLiteral("first line\n")));
  // In JSON the log is an array of lines, the newest last.
  EXPECT_EQ(QJsonDocument::fromJson(run({QStringLiteral("--json"), QStringLiteral("log")}).out.toUtf8()).array().last().toString(),
            QStringLiteral("first line"));
  const QString out = follow(
      {QStringLiteral("log"), QStringLiteral("-f")}, [&] { window->project().log().WriteMessage(QStringLiteral("a new line")); },
      QStringLiteral("a new line\n"));
  // log -f prints the existing lines first, then follows the new ones.
  EXPECT_TRUE(out.startsWith(QStringLiteral("first line\n"))) << out.toStdString();
}

// A program that holds its name but answers late is busy, not absent.
TEST_F(TarvixctlTest, ABusyTarvixIsNotCalledNotRunning) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With TARVIXCTL_TIMEOUT set to 1, tarvixctl gives up long before this thread wakes after 2500
  // ms.
  environment.insert(QStringLiteral("TARVIXCTL_TIMEOUT"), QStringLiteral("1"));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program(), {QStringLiteral("status")});
  ASSERT_TRUE(process.waitForStarted());
  // This thread answers the bus: while it sleeps, the program is busy.
  QThread::msleep(2500);
  // The name is still owned the whole time, so the message must say busy, not absent.
  ASSERT_TRUE(process.waitForFinished(10000));
  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("busy"))) << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral("not running"))) << err.toStdString();
}

TEST_F(TarvixctlTest, ClearMessagesAndExitCodesWhenTarvixIsAbsent) {
  // Dropping the server frees the service name while the bus stays up, which gives exit 3 and
  // "Tarvix is not running".
  server.reset();
  Finished done = run({QStringLiteral("status")});
  EXPECT_EQ(done.exit, 3);
  EXPECT_TRUE(done.err.contains(QStringLiteral("Tarvix is not running"))) << done.err.toStdString();

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // An address pointing at a socket that does not exist gives "No session bus" and exit 3.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path(QStringLiteral("no-bus")));
  done = run({QStringLiteral("vars"), QStringLiteral("get"), QStringLiteral("1")}, environment);
  EXPECT_EQ(done.exit, 3);
  EXPECT_TRUE(done.err.contains(QStringLiteral("No session bus"))) << done.err.toStdString();

  // A TCP address is turned away as not local.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("tcp:host=example.org,port=1"));
  done = run({QStringLiteral("status")}, environment);
  EXPECT_EQ(done.exit, 3);
  EXPECT_TRUE(done.err.contains(QStringLiteral("not local"))) << done.err.toStdString();

  // An unknown command is a usage error.
  EXPECT_EQ(run({QStringLiteral("frobnicate")}).exit, 2);
}

TEST_F(TarvixctlTest, ServiceInstallWritesTheUserUnitAndUninstallRemovesIt) {
  const QString config = path(QStringLiteral("config"));
  const QString calls = path(QStringLiteral("systemctl.log"));
  // Stands in for systemctl: each call appends its arguments as one line to systemctl.log, and
  // TARVIXCTL_SYSTEMCTL points tarvixctl at it.
  const QString fake = writeFile(QStringLiteral("systemctl"), QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(calls).toUtf8());
  QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The space and the % in the project name test the quoting and escaping in the unit file.
  const QString project = writeFile(QStringLiteral("my 100% project.ixp"), "[Properties]\r\n");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  environment.insert(QStringLiteral("TARVIXCTL_SYSTEMCTL"), fake);
  // The unit is checked by the real systemd-analyze where there is one; it
  // needs a runtime folder.
  QDir(folder.path()).mkpath(QStringLiteral("runtime"));
  // The runtime folder gets owner-only permissions, as systemd expects of XDG_RUNTIME_DIR.
  QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));

  Finished done = run({QStringLiteral("service"), QStringLiteral("install"), project}, environment);
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  // The unit is written under XDG_CONFIG_HOME, in systemd/user.
  const QString unit = config + QStringLiteral("/systemd/user/tarvix.service");
  const QString text = QString::fromUtf8(readFile(unit));
  // Both paths are quoted, and % is doubled because systemd reads % as a specifier: "my 100%
  // project.ixp" appears as "my 100%% project.ixp".
  EXPECT_TRUE(text.contains(QStringLiteral("ExecStart=\"%1/tarvix\" \"%2\" start\n")
                                .arg(QStringLiteral(TARVIX_BIN_DIR), QString(project).replace(QLatin1Char('%'), QLatin1String("%%")))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Environment=QT_QPA_PLATFORM=offscreen\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Restart=on-failure\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Type=notify\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("WatchdogSec=30\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("WantedBy=default.target\n")));
  // Install runs daemon-reload first, so systemd sees the new unit, and then enable --now.
  EXPECT_EQ(QString::fromUtf8(readFile(calls)), QStringLiteral("--user daemon-reload\n--user enable --now tarvix.service\n"));

  done = run({QStringLiteral("service"), QStringLiteral("uninstall")}, environment);
  EXPECT_EQ(done.exit, 0) << done.err.toStdString();
  EXPECT_FALSE(QFile::exists(unit));
  // Uninstall runs the same steps in reverse order: disable --now, then daemon-reload.
  EXPECT_TRUE(QString::fromUtf8(readFile(calls)).endsWith(QStringLiteral("--user disable --now tarvix.service\n--user daemon-reload\n")));

  // Removing the log shows that --no-enable writes the unit without calling systemctl at all.
  QFile::remove(calls);
  EXPECT_EQ(run({QStringLiteral("service"), QStringLiteral("install"), project, QStringLiteral("--no-enable")}, environment).exit, 0);
  EXPECT_TRUE(QFile::exists(unit));
  EXPECT_FALSE(QFile::exists(calls));
  // A missing project file is a usage error.
  EXPECT_EQ(run({QStringLiteral("service"), QStringLiteral("install"), path(QStringLiteral("missing.ixp"))}, environment).exit, 2);

  // With a systemctl that always fails, install exits with 1 and says the step failed.
  environment.insert(QStringLiteral("TARVIXCTL_SYSTEMCTL"), QStringLiteral("/bin/false"));
  done = run({QStringLiteral("service"), QStringLiteral("install"), project}, environment);
  EXPECT_EQ(done.exit, 1);
  EXPECT_TRUE(done.err.contains(QStringLiteral("failed"))) << done.err.toStdString();
}

// A path that would break the unit, or a unit systemd refuses, is not
// installed and the command fails.
TEST_F(TarvixctlTest, ServiceInstallRefusesWhatSystemdWouldNotRun) {
  const QString config = path(QStringLiteral("config"));
  const QString calls = path(QStringLiteral("systemctl.log"));
  const QString fake = writeFile(QStringLiteral("systemctl"), QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(calls).toUtf8());
  // Stands in for systemd-analyze and rejects every unit, printing its reason to standard error.
  const QString refusing = writeFile(QStringLiteral("analyze"), "#!/bin/sh\necho 'bad unit setting' >&2\nexit 1\n");
  for (const QString& script : {fake, refusing})
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  environment.insert(QStringLiteral("TARVIXCTL_SYSTEMCTL"), fake);
  const QString unit = config + QStringLiteral("/systemd/user/tarvix.service");

  // Each name holds one control character (CR, LF, tab and ESC). Each is refused with 2 before
  // anything is written.
  for (const char* name : {"cr\rproject.ixp", "lf\nproject.ixp", "tab\tproject.ixp", "esc\x1bproject.ixp"}) {
    const QString project = writeFile(QString::fromLatin1(name), "[Properties]\r\n");
    const Finished done = run({QStringLiteral("service"), QStringLiteral("install"), project}, environment);
    // The name is shown percent-encoded, so its control character stays readable in the failure
    // message.
    EXPECT_EQ(done.exit, 2) << QByteArray(name).toPercentEncoding().constData();
    EXPECT_TRUE(done.err.contains(QStringLiteral("control character"))) << done.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(unit));

  // Once the analyzer rejects the unit, install exits with 1 and passes on the analyzer's reason.
  // It writes no unit, calls no systemctl and never reports the unit as installed.
  environment.insert(QStringLiteral("TARVIXCTL_SYSTEMD_ANALYZE"), refusing);
  const QString project = writeFile(QStringLiteral("plain.ixp"), "[Properties]\r\n");
  const Finished done = run({QStringLiteral("service"), QStringLiteral("install"), project}, environment);
  EXPECT_EQ(done.exit, 1);
  EXPECT_TRUE(done.err.contains(QStringLiteral("bad unit setting"))) << done.err.toStdString();
  EXPECT_FALSE(done.out.contains(QStringLiteral("installed")));
  EXPECT_FALSE(QFile::exists(unit));
  EXPECT_FALSE(QFile::exists(calls));
}

}  // namespace
}  // namespace tarvix::test
