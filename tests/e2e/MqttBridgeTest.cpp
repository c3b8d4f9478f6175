/*
 * Runs two copies of the program against a real MQTT broker to check the bridge between Vars slots
 * and topics. Each copy gets its own folders, and SetUp gives copy b a second set plus a private
 * session bus address; tarvixctl, run with a copy's environment, opens projects, starts scripts
 * and reads slots. The first test has both copies write their own ten slots while the broker is
 * killed and restarted, then checks that all twenty slots agree, that an event handler saw bridged
 * values and that a killed copy's last will arrives. The second sets a bridge up through tarvixctl
 * and checks what is saved where.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>
#include <memory>

#include "ProgramFixture.h"
#include "automation/bus/PrivateBus.h"
#include "support/MqttBroker.h"

namespace tarvix::test {
namespace {

// Each writer loops this many times over its ten slots, so slot firstSlot + k ends on 291 + k:
// slot 11 ends on 291 and slot 20 on 300.
constexpr int kWrites = 300;
constexpr int kSlotsEach = 10;

// Polls done every 100 ms and gives false once ms have passed; the default allows a full minute.
bool waitFor(const std::function<bool()>& done, int ms = 60000) {
  const QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(100);
  }
  return true;
}

// A writer that keeps writing its ten slots for a few seconds, then says so
// in slot 40.
QByteArray writerScript(int firstSlot) {
  // Writes value i into slot ((i - 1) mod 10) + firstSlot, then marks slot 40, which lies outside
  // the bridged range 1-20, so each copy sees only its own "done".
  return "Sub Main\r\n  Dim i\r\n  For i = 1 To " + QByteArray::number(kWrites) + "\r\n    Vars(((i - 1) Mod " +
         QByteArray::number(kSlotsEach) + ") + " + QByteArray::number(firstSlot) +
         ").Value = i\r\n    Ext.Delay 15\r\n  Next\r\n  Vars(40).Value = \"done\"\r\nEnd Sub\r\n";
}

QByteArray bridgeSections(const char* client, int port, const QByteArray& moreMaps = {}) {
  // Map 1 binds slots 1-20 to topics plant/{n} in both directions, at QoS 1 and retained; callers
  // append further map sections through moreMaps.
  return QByteArrayLiteral("[Mqtt]\r\nEnabled=True\r\nHost=127.0.0.1\r\nPort=") + QByteArray::number(port) +
         "\r\nClientId=" + client +
         "\r\nKeepAlive=5\r\n[MqttMap(1)]\r\nFirst=1\r\nLast=20\r\nTopic=plant/{n}\r\nDirection=both\r\nQos=1\r\n"
         "Retain=True\r\nPayload=text\r\n" +
         moreMaps;
}

QByteArray scriptRow(int number, const char* file) {
  return QByteArrayLiteral("[grdScripts(") + QByteArray::number(number) + ")]\r\nFile=.\\" + file +
         "\r\nStartup=Main\r\nChecked=True\r\nLocked=False\r\nSystem=False\r\n";
}

// Two copies of the real program, each with its own home, data, runtime
// folder and session bus, sharing Vars slots 1-20 through a real broker:
// "a" writes 1-10, "b" writes 11-20 and has a Vars event handler on slot 1.
class MqttBridgeTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    envA_ = environment();
    bus_ = std::make_unique<PrivateBus>();
    ASSERT_TRUE(bus_->ok());
    // b starts from a's environment, then gets its own home, configuration, data and runtime
    // folders and the private bus address.
    envB_ = envA_;
    for (const char* name : {"b-home", "b-config", "b-data", "b-runtime", "b-project"})
      ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(name)));
    // The XDG base directory rules expect a runtime folder to be usable by its owner only, as the
    // fixture sets up for a.
    QFile::setPermissions(folder("b-runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    envB_.insert(QStringLiteral("HOME"), folder("b-home"));
    envB_.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("b-config"));
    envB_.insert(QStringLiteral("XDG_DATA_HOME"), folder("b-data"));
    envB_.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("b-runtime"));
    envB_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->address());
  }

  void TearDown() override {
    // Copies that never started or have already exited are skipped; the rest get terminate, then
    // kill after kRunLimitMs, and a last wait reaps them.
    for (QProcess* program : {&a_, &b_}) {
      if (program->state() == QProcess::NotRunning) continue;
      program->terminate();
      if (!program->waitForFinished(kRunLimitMs)) program->kill();
      program->waitForFinished();
    }
  }

  void startWith(QProcess& program, const QProcessEnvironment& env, const QString& project) {
    start(program, {QStringLiteral("--automation")}, true, env);
    // Any status output is taken as the copy answering tarvixctl, and only then is open sent;
    // writer.vbs showing in status marks the project as loaded.
    ASSERT_TRUE(waitFor([&] { return !tarvixctl({QStringLiteral("status")}, env).isEmpty(); }));
    tarvixctl({QStringLiteral("open"), project}, env);
    ASSERT_TRUE(waitFor([&] { return tarvixctl({QStringLiteral("status")}, env).contains(QStringLiteral("writer.vbs")); }));
  }

  static QString slot(const QProcessEnvironment& env, int number) {
    return tarvixctl({QStringLiteral("vars"), QStringLiteral("get"), QString::number(number)}, env).trimmed();
  }

  QProcessEnvironment envA_, envB_;
  std::unique_ptr<PrivateBus> bus_;
  QProcess a_, b_;
};

TEST_F(MqttBridgeTest, TwoProgramsShareSlotsThroughABrokerThatDiesAndComesBack) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();

  writeText(folder("project") + QStringLiteral("/writer.vbs"), writerScript(1));
  writeText(folder("project") + QStringLiteral("/a.csv"), "");
  const QString projectA = folder("project") + QStringLiteral("/a.ixp");
  writeText(projectA, scriptRow(1, "writer.vbs") + bridgeSections("a", broker.port()) + "[Version]\r\nAppVersion=1.2\r\n");

  writeText(folder("b-project") + QStringLiteral("/writer.vbs"), writerScript(11));
  writeText(folder("b-project") + QStringLiteral("/handler.vbs"),
            "Sub OnOne\r\n  Vars(21).Value = \"seen \" & Vars(1).Value\r\nEnd Sub\r\n");
  writeText(folder("b-project") + QStringLiteral("/b.csv"), "");
  const QString projectB = folder("b-project") + QStringLiteral("/b.ixp");
  writeText(projectB, scriptRow(1, "writer.vbs") + scriptRow(2, "handler.vbs") +
                          bridgeSections("b", broker.port(),
                                         "[MqttMap(2)]\r\nFirst=22\r\nLast=22\r\nTopic=tarvix/a/status\r\n"
                                         "Direction=in\r\nQos=1\r\nRetain=False\r\nPayload=bare\r\n") +
                          "[Event]\r\nScriptName=.\\handler.vbs\r\n[Event(1)]\r\nVarsID=1\r\nHandleName=OnOne\r\n"
                          "[Version]\r\nAppVersion=1.2\r\n");

  startWith(a_, envA_, projectA);
  startWith(b_, envB_, projectB);
  // "online" reaches b once both are connected.
  ASSERT_TRUE(waitFor([&] { return slot(envB_, 22) == QStringLiteral("8,online"); })) << slot(envB_, 22).toStdString();
  EXPECT_TRUE(tarvixctl({QStringLiteral("status")}, envA_).contains(QStringLiteral("127.0.0.1:%1").arg(broker.port())));
  tarvixctl({QStringLiteral("start"), QStringLiteral("handler.vbs")}, envB_);

  // Both keep writing while the broker dies and comes back.
  tarvixctl({QStringLiteral("start"), QStringLiteral("writer.vbs")}, envA_);
  tarvixctl({QStringLiteral("start"), QStringLiteral("writer.vbs")}, envB_);
  QThread::msleep(1000);
  // The writers have run for a second when the broker dies, and it stays down for 1.5 s while both
  // keep writing.
  broker.kill();
  QThread::msleep(1500);
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  // Both writers finishing does not mean their last values have crossed the broker, so allEqual is
  // polled afterwards.
  ASSERT_TRUE(waitFor([&] { return slot(envA_, 40) == QStringLiteral("8,done") && slot(envB_, 40) == QStringLiteral("8,done"); }));

  const auto allEqual = [&] {
    for (int number = 1; number <= 2 * kSlotsEach; ++number) {
      // The final value for slot number: slot 1 gives 300 - 10 + 1 + 0 = 291, and slot 20 gives
      // 291 + 9 = 300.
      const QString last = QStringLiteral(",%1").arg(kWrites - kSlotsEach + 1 + (number - 1) % kSlotsEach);
      const QString onA = slot(envA_, number), onB = slot(envB_, number);
      if (onA != onB || !onA.endsWith(last)) return false;
    }
    return true;
  };
  EXPECT_TRUE(waitFor(allEqual, 30000));
  // The handler ran on values that came from the broker.
  EXPECT_TRUE(waitFor([&] { return slot(envB_, 21).endsWith(QStringLiteral("seen %1").arg(kWrites - kSlotsEach + 1)); }))
      << slot(envB_, 21).toStdString();

  // A program that dies leaves its last will.
  a_.kill();
  a_.waitForFinished();
  EXPECT_TRUE(waitFor([&] { return slot(envB_, 22) == QStringLiteral("8,offline"); })) << slot(envB_, 22).toStdString();
}

TEST_F(MqttBridgeTest, TheBridgeIsSetUpOverTarvixctlAndSavedWithTheProject) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  start(a_, {QStringLiteral("--automation")}, true, envA_);
  ASSERT_TRUE(waitFor([&] { return !tarvixctl({QStringLiteral("status")}, envA_).isEmpty(); }));
  // Runs tarvixctl mqtt with the given words, feeds input on standard input and closes it so a
  // reader waiting for its end can finish; gives the exit code, 0 when accepted and 1 when
  // refused.
  const auto mqtt = [&](const QStringList& words, const QByteArray& input = {}) {
    QProcess tool;
    tool.setProcessEnvironment(envA_);
    tool.start(QStringLiteral(TARVIX_BIN_DIR "/tarvixctl"), QStringList{QStringLiteral("mqtt")} + words);
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished(kRunLimitMs);
    return tool.exitCode();
  };
  const QString port = QString::number(broker.port());
  EXPECT_EQ(mqtt({QStringLiteral("set"), QStringLiteral("host"), QStringLiteral("127.0.0.1")}), 0);
  EXPECT_EQ(mqtt({QStringLiteral("set"), QStringLiteral("port"), port}), 0);
  EXPECT_EQ(mqtt({QStringLiteral("set"), QStringLiteral("clientid"), QStringLiteral("rig-1")}), 0);
  EXPECT_EQ(mqtt({QStringLiteral("set"), QStringLiteral("protocol"), QStringLiteral("3.1.1")}), 0);
  EXPECT_EQ(mqtt({QStringLiteral("set"), QStringLiteral("protocol"), QStringLiteral("4")}), 1);
  EXPECT_EQ(mqtt({QStringLiteral("map"), QStringLiteral("add"), QStringLiteral("1"), QStringLiteral("5"),
                  QStringLiteral("rig/{n}"), QStringLiteral("out"), QStringLiteral("0"), QStringLiteral("False"),
                  QStringLiteral("json")}),
            0);
  EXPECT_EQ(mqtt({QStringLiteral("set"), QStringLiteral("enabled"), QStringLiteral("True")}), 0);
  // Refused, and nothing changes.
  EXPECT_EQ(mqtt({QStringLiteral("set"), QStringLiteral("port"), QStringLiteral("lots")}), 1);
  EXPECT_EQ(mqtt({QStringLiteral("set"), QStringLiteral("port"), QStringLiteral("0")}), 1);
  EXPECT_EQ(mqtt({QStringLiteral("map"), QStringLiteral("add"), QStringLiteral("1"), QStringLiteral("9"),
                  QStringLiteral("rig/one")}),
            1);
  EXPECT_EQ(mqtt({QStringLiteral("password")}, "pa55\n"), 0);

  const QString where = QStringLiteral("127.0.0.1:") + port;
  EXPECT_TRUE(waitFor([&] { return tarvixctl({QStringLiteral("status")}, envA_).contains(where); }));
  const QString listing = tarvixctl({QStringLiteral("mqtt")}, envA_);
  EXPECT_TRUE(listing.contains(QStringLiteral("rig/{n}"))) << listing.toStdString();
  EXPECT_TRUE(listing.contains(port)) << listing.toStdString();
  EXPECT_TRUE(listing.contains(QStringLiteral("3.1.1"))) << listing.toStdString();

  const QString project = folder("project") + QStringLiteral("/rig.ixp");
  tarvixctl({QStringLiteral("save"), project}, envA_);
  QFile file(project);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  EXPECT_TRUE(saved.contains("Port=" + port.toLatin1())) << saved.toStdString();
  EXPECT_TRUE(saved.contains("Topic=rig/{n}")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("Protocol=3.1.1")) << saved.toStdString();
  // The password stays out of the project and lands in mqtt-passwords.json under the config
  // folder, which must grant group and others neither read nor write.
  EXPECT_FALSE(saved.contains("pa55"));
  QFile passwords(folder("config") + QStringLiteral("/Tarvix/mqtt-passwords.json"));
  EXPECT_EQ(passwords.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                       QFileDevice::WriteOther),
            QFileDevice::Permissions());
  ASSERT_TRUE(passwords.open(QIODevice::ReadOnly));
  EXPECT_TRUE(passwords.readAll().contains("pa55"));
}

}  // namespace
}  // namespace tarvix::test
