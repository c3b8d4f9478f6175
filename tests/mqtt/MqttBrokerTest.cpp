/*
 * Runs MqttBridge against a local test broker. Each Side has its own VarsStore, MessageLog and
 * bridge, and the sides exchange slot values over mapped topics. waitFor pumps the Qt event loop
 * until a condition holds or time runs out, and settle gives unwanted messages time to appear
 * before writes are counted. The tests cover echo suppression on both protocol versions, automatic
 * fallback to 3.1.1 through Mqtt311Front, queuing while the broker is down, refused payloads, the
 * status topic, password and TLS failures, and a server that never answers.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <map>
#include <memory>

#include "engine/converter/ValueText.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "mqtt/MqttBridge.h"
#include "project/MessageLog.h"
#include "support/Mqtt311Front.h"
#include "support/MqttBroker.h"

namespace tarvix::test {
namespace {

// Upper bound per wait; a waitFor that runs out returns false, so the ASSERT fails instead of the
// test hanging.
constexpr int kWaitMs = 15000;

// Polls done between event-loop turns of at most 5 ms plus a 1 ms sleep, so signals and socket
// traffic keep flowing while the test waits; returns true as soon as done holds and false once ms
// have passed.
bool waitFor(const std::function<bool()>& done, int ms = kWaitMs) {
  const QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// Lets the event loop run for a while: room for messages that should not come.
void settle() { waitFor([] { return false; }, 500); }

// One side of the bridge: its own Vars store, message log and password file.
struct Side {
  // The store is built with an empty folder path, and the bridge reads passwords from this side's
  // own config folder, so sides never share a password file.
  explicit Side(const QString& configFolder)
      : store(std::make_shared<engine::VarsStore>(QString(), 100, 0)),
        bridge(std::make_unique<MqttBridge>(store, log, MqttPasswords(configFolder))) {}

  bool logged(const QString& text) const {
    return std::any_of(log.lines().cbegin(), log.lines().cend(), [&](const QString& line) { return line.contains(text); });
  }
  bool connected() const { return bridge->state() == MqttConnection::State::Connected; }
  // Counts the writes into each slot from now on, the ones the bridge makes included.
  void countWrites() {
    // The connection has no context object, so it stays for the store's lifetime and the lambda
    // captures this Side.
    QObject::connect(store.get(), &engine::VarsStore::valueWritten, [this](int slot) { ++writes[slot]; });
  }

  // Keyed by slot; read after settle to prove how many times each slot was written.
  std::map<int, int> writes;

  // Members are built in declaration order, store and log before bridge, so both exist when the
  // initializer hands them to the bridge.
  std::shared_ptr<engine::VarsStore> store;
  MessageLog log;
  std::unique_ptr<MqttBridge> bridge;
};

class MqttBrokerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

  // Every side maps slots 1 to 10 to plant/{n} in both directions with QoS 1 and the TypeText
  // form; only the client id differs.
  MqttSettings settingsFor(const MqttBroker& broker, const char* client) const {
    MqttSettings s;
    s.enabled = true;
    s.host = QStringLiteral("127.0.0.1");
    s.port = broker.port();
    s.clientId = QString::fromLatin1(client);
    s.mappings.append({1, 10, QStringLiteral("plant/{n}"), MqttDirection::Both, 1, true, MqttPayloadForm::TypeText});
    return s;
  }

  // Both sides on the broker with the default mapping, once both are connected.
  bool connectBoth(Side& a, Side& b, const MqttBroker& broker) const {
    a.bridge->setSettings(settingsFor(broker, "a"));
    b.bridge->setSettings(settingsFor(broker, "b"));
    // Both setSettings calls go out first, so the two connections proceed at the same time.
    return waitFor([&] { return a.connected() && b.connected(); });
  }

  QTemporaryDir config;
};

TEST_F(MqttBrokerTest, TwoSidesShareSlotsBothWaysWithoutEcho) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  Side a(config.filePath(QStringLiteral("a"))), b(config.filePath(QStringLiteral("b")));
  ASSERT_TRUE(connectBoth(a, b, broker));
  // After connecting, A logs message 28011 naming the broker's host and port.
  EXPECT_TRUE(a.logged(LFormat(28011, QStringLiteral("127.0.0.1:%1").arg(broker.port()))));

  int writesOnA = 0;
  // Counts only writes into slot 1 on A: A's own setValue is one, and an echo coming back from B
  // would be a second.
  QObject::connect(a.store.get(), &engine::VarsStore::valueWritten, [&](int slot) { writesOnA += slot == 1; });
  a.store->setValue(1, Variant(QStringLiteral("from a")));
  ASSERT_TRUE(waitFor([&] { return b.store->value(1).isString(); }));
  EXPECT_EQ(b.store->value(1).toString(), QStringLiteral("from a"));
  EXPECT_TRUE(b.store->changed(1)) << "the change flag the event handlers poll";

  b.store->setValue(2, Variant(2.5));
  ASSERT_TRUE(waitFor([&] { return a.store->value(2).vartype() == 5; }));
  EXPECT_EQ(a.store->value(2).toDouble(), 2.5);
  // B's write of slot 1 (from A) would have reached A before its slot 2.
  EXPECT_EQ(writesOnA, 1);
  // In the TypeText form the value reads as its type number, a comma and the text.
  EXPECT_EQ(engine::valueToText(b.store->value(1)), QStringLiteral("8,from a"));
}

TEST_F(MqttBrokerTest, TwoSidesOnMqtt311ShareSlotsBothWaysAndDropTheirOwnEchoes) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  Side a(config.filePath(QStringLiteral("a"))), b(config.filePath(QStringLiteral("b")));
  // Each side gets V311 and starts counting writes before it connects, so no write by the bridge
  // is missed.
  for (auto [side, client] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
    MqttSettings s = settingsFor(broker, client);
    s.protocol = MqttProtocol::V311;
    side->bridge->setSettings(s);
    side->countWrites();
  }
  ASSERT_TRUE(waitFor([&] { return a.connected() && b.connected(); }));
  // 28027 names the address and the protocol version actually spoken.
  EXPECT_TRUE(a.logged(LFormat(28027, QStringLiteral("127.0.0.1:%1").arg(broker.port()), QStringLiteral("3.1.1"))));

  a.store->setValue(1, Variant(QStringLiteral("from a")));
  ASSERT_TRUE(waitFor([&] { return b.store->value(1).toString() == QStringLiteral("from a"); }));
  b.store->setValue(2, Variant(2.5));
  ASSERT_TRUE(waitFor([&] { return a.store->value(2).vartype() == 5; }));
  // A different value from the other side is a real change, also right after an echo.
  b.store->setValue(1, Variant(QStringLiteral("from b")));
  ASSERT_TRUE(waitFor([&] { return a.store->value(1).toString() == QStringLiteral("from b"); }));
  // Many publications of one slot on their way back at once.
  for (int i = 1; i <= 300; ++i) {
    a.store->setValue(3, Variant(std::int32_t(i)));
    // Pumping events only every seventh write lets many publications pile up, so echoes return
    // while newer values are already on their way out.
    if (i % 7 == 0) QCoreApplication::processEvents();
  }
  ASSERT_TRUE(waitFor([&] { return b.store->value(3).toLong() == 300; }));
  settle();

  // Each write once on its own side and once on the other: no echo, no loop.
  EXPECT_EQ(a.writes, (std::map<int, int>{{1, 2}, {2, 1}, {3, 300}}));
  EXPECT_EQ(b.writes[1], 2);
  EXPECT_EQ(b.writes[2], 1);
  // B may see fewer than 300 writes to slot 3; only the final value must arrive.
  EXPECT_LE(b.writes[3], 300);
  EXPECT_EQ(a.store->value(3).toLong(), 300);
  EXPECT_EQ(a.store->value(1).toString(), QStringLiteral("from b"));
  EXPECT_EQ(b.store->value(1).toString(), QStringLiteral("from b"));
}

TEST_F(MqttBrokerTest, AutomaticFallsBackTo311WhenTheBrokerRefuses5AndKeepsItOnReconnect) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  // The front listens on its own port ahead of the broker, and refused() counts the connection
  // attempts it turned away.
  Mqtt311Front front(broker.port());
  ASSERT_TRUE(front.isListening());
  Side a(config.filePath(QStringLiteral("a"))), b(config.filePath(QStringLiteral("b"))),
      strict(config.filePath(QStringLiteral("s")));
  MqttSettings s = settingsFor(broker, "a");
  // Only A goes through the front; B connects straight to the broker, so the two can still
  // exchange values.
  s.port = front.port();
  a.bridge->setSettings(s);
  a.countWrites();
  b.bridge->setSettings(settingsFor(broker, "b"));
  ASSERT_TRUE(waitFor([&] { return a.connected() && b.connected(); }));
  const QString where = QStringLiteral("127.0.0.1:%1").arg(front.port());
  // A logs 28028 and then the 3.1.1 connect message 28027, both naming the front's address.
  EXPECT_TRUE(a.logged(LFormat(28028, where)));
  EXPECT_TRUE(a.logged(LFormat(28027, where, QStringLiteral("3.1.1"))));
  // Compares only the text before the first parenthesis of 28014, so its variable reason part is
  // ignored; the refused version 5 attempt must not be logged as a failed connection.
  EXPECT_FALSE(a.logged(LFormat(28014, where, QString(), 1).section(u'(', 0, 0)));
  EXPECT_EQ(front.refused(), 1);

  a.store->setValue(2, Variant(QStringLiteral("up")));
  ASSERT_TRUE(waitFor([&] { return b.store->value(2).toString() == QStringLiteral("up"); }));
  b.store->setValue(1, Variant(QStringLiteral("down")));
  ASSERT_TRUE(waitFor([&] { return a.store->value(1).toString() == QStringLiteral("down"); }));
  settle();
  EXPECT_EQ(a.writes, (std::map<int, int>{{1, 1}, {2, 1}}));

  // The next attempts of these settings speak 3.1.1 straight away.
  broker.kill();
  ASSERT_TRUE(waitFor([&] { return !a.connected(); }));
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  // A reconnects through the front with no new refusal, so the fallback stays with these settings.
  ASSERT_TRUE(waitFor([&] { return a.connected(); }));
  EXPECT_EQ(front.refused(), 1);

  // Told to speak 5 only, the bridge takes the refusal as one.
  s.clientId = QStringLiteral("strict");
  s.protocol = MqttProtocol::V5;
  strict.bridge->setSettings(s);
  ASSERT_TRUE(waitFor([&] { return strict.logged(LFormat(28014, where, QString(), 1).section(u'(', 0, 0)); }));
  EXPECT_FALSE(strict.logged(LFormat(28028, where)));
}

TEST_F(MqttBrokerTest, QosZeroMessagesKeepFlowingLongAfterTheFirstThousand) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  Side a(config.filePath(QStringLiteral("a"))), b(config.filePath(QStringLiteral("b")));
  MqttSettings s = settingsFor(broker, "a");
  // One mapping of slots 1 to 100 to fast/{n} with QoS 0 and bare payloads; both sides publish and
  // subscribe the same topics.
  s.mappings = {{1, 100, QStringLiteral("fast/{n}"), MqttDirection::Both, 0, false, MqttPayloadForm::Bare}};
  a.bridge->setSettings(s);
  s.clientId = QStringLiteral("b");
  b.bridge->setSettings(s);
  ASSERT_TRUE(waitFor([&] { return a.connected() && b.connected(); }));
  // Fifteen rounds of 100 writes make 1500 QoS 0 messages from A, past the first thousand; each
  // round waits until slot 100 on B shows that round's number.
  for (int round = 1; round <= 15; ++round) {
    for (int slot = 1; slot <= 100; ++slot) a.store->setValue(slot, Variant(std::int32_t(round)));
    ASSERT_TRUE(waitFor([&] { return b.store->value(100).toLong() == round; })) << "round " << round;
  }
}

TEST_F(MqttBrokerTest, WhileTheBrokerIsAwayOnlyTheLatestValueWaitsAndArrivesAfterwards) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  Side a(config.filePath(QStringLiteral("a"))), b(config.filePath(QStringLiteral("b")));
  ASSERT_TRUE(connectBoth(a, b, broker));

  broker.kill();
  ASSERT_TRUE(waitFor([&] { return !a.connected() && !b.connected(); }));
  EXPECT_TRUE(a.logged(LFormat(28012, QStringLiteral("127.0.0.1:%1").arg(broker.port()), QString(), 1).section(u'(', 0, 0)));
  // The 5000 writes alternate between slots 3 and 4: even i goes to 3 and odd i to 4, so the last
  // values are 5000 in slot 3 and 4999 in slot 4.
  for (int i = 1; i <= 5000; ++i) a.store->setValue(3 + i % 2, Variant(std::int32_t(i)));
  // Only the latest value per slot waits, so two entries are queued, not 5000.
  EXPECT_EQ(a.bridge->queuedCount(), 2);

  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  ASSERT_TRUE(waitFor([&] { return b.store->value(3).toLong() == 5000 && b.store->value(4).toLong() == 4999; }));
  // After the reconnect, 28016 names the address and the two queued values sent.
  EXPECT_TRUE(a.logged(LFormat(28016, QStringLiteral("127.0.0.1:%1").arg(broker.port()), 2)));
}

TEST_F(MqttBrokerTest, APayloadThatDoesNotConvertIsRefusedAndLoggedWithItsTopic) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  Side a(config.filePath(QStringLiteral("a"))), b(config.filePath(QStringLiteral("b")));
  MqttSettings s = settingsFor(broker, "a");
  // Slot 20 is inbound only on the fixed topic plant/count in bare form; its integer 7 gives the
  // bare decoder a type to read "seven" against.
  s.mappings.append({20, 20, QStringLiteral("plant/count"), MqttDirection::In, 1, false, MqttPayloadForm::Bare});
  a.bridge->setSettings(s);
  b.bridge->setSettings(settingsFor(broker, "b"));
  ASSERT_TRUE(waitFor([&] { return a.connected() && b.connected(); }));
  a.store->setValue(20, Variant(std::int32_t(7)));

  // "42" lacks the type prefix that the plant/{n} mapping expects; "8,fine" is valid TypeText and
  // is published last, so once slot 6 holds a string the two earlier messages have been handled.
  ASSERT_TRUE(b.bridge->publish(QStringLiteral("plant/5"), "42", 1, false));
  ASSERT_TRUE(b.bridge->publish(QStringLiteral("plant/count"), "seven", 1, false));
  ASSERT_TRUE(b.bridge->publish(QStringLiteral("plant/6"), "8,fine", 1, false));
  ASSERT_TRUE(waitFor([&] { return a.store->value(6).isString(); }));
  EXPECT_TRUE(a.store->value(5).isEmpty());
  EXPECT_EQ(a.store->value(20).toLong(), 7);
  // Each refusal logs 28018 with topic, slot and reason: 28020 for the unprefixed text, and 28022
  // with type 3 for text the integer slot cannot take.
  EXPECT_TRUE(a.logged(LFormat(28018, QStringLiteral("plant/5"), 5, LStr(28020))));
  EXPECT_TRUE(a.logged(LFormat(28018, QStringLiteral("plant/count"), 20, LFormat(28022, 3))));
}

TEST_F(MqttBrokerTest, TheStatusTopicSaysOnlineAndOfflineWhenTheBridgeStopsOrMoves) {
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  Side a(config.filePath(QStringLiteral("a"))), watcher(config.filePath(QStringLiteral("w")));
  // The watcher reads A's status topics into slots 50 and 51, one for each client id A uses.
  MqttSettings w = settingsFor(broker, "w");
  w.mappings = {{50, 50, QStringLiteral("tarvix/a/status"), MqttDirection::In, 1, false, MqttPayloadForm::Bare},
                {51, 51, QStringLiteral("tarvix/a2/status"), MqttDirection::In, 1, false, MqttPayloadForm::Bare}};
  watcher.bridge->setSettings(w);
  a.bridge->setSettings(settingsFor(broker, "a"));
  ASSERT_TRUE(waitFor([&] { return watcher.store->value(50).toString() == QStringLiteral("online"); }));
  // Under another client id the old status topic is left "offline".
  a.bridge->setSettings(settingsFor(broker, "a2"));
  ASSERT_TRUE(waitFor([&] { return watcher.store->value(51).toString() == QStringLiteral("online"); }));
  EXPECT_EQ(watcher.store->value(50).toString(), QStringLiteral("offline"));
  // Destroying the bridge must also leave its status topic offline.
  a.bridge.reset();
  ASSERT_TRUE(waitFor([&] { return watcher.store->value(51).toString() == QStringLiteral("offline"); }));
}

TEST_F(MqttBrokerTest, AWrongPasswordIsARefusedLoginAndTheRightOneConnects) {
  MqttBroker broker(MqttBroker::Access::Password);
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  Side a(config.filePath(QStringLiteral("a")));
  MqttSettings s = settingsFor(broker, "a");
  s.user = QString::fromLatin1(MqttBroker::kUser);
  a.bridge->setSettings(s);
  ASSERT_TRUE(a.bridge->setPassword(QStringLiteral("wrong")));
  const QString where = QStringLiteral("127.0.0.1:%1").arg(broker.port());
  // A wrong password is logged as a refused connection; only the text before the parenthesis is
  // compared.
  ASSERT_TRUE(waitFor([&] { return a.logged(LFormat(28014, where, QString(), 1).section(u'(', 0, 0)); }));
  EXPECT_FALSE(a.connected());
  // The status text starts like text 28043; only the first five characters are compared.
  EXPECT_EQ(a.bridge->statusText().left(5), LStr(28043).left(5));

  // A new password alone, with no new settings, makes the bridge connect.
  ASSERT_TRUE(a.bridge->setPassword(QString::fromLatin1(MqttBroker::kPassword)));
  EXPECT_TRUE(waitFor([&] { return a.connected(); }));
}

TEST_F(MqttBrokerTest, ACertificateFromAnUnknownCaIsATlsFailureAndTheTestCaConnects) {
  MqttBroker broker(MqttBroker::Access::Tls);
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  Side a(config.filePath(QStringLiteral("a")));
  MqttSettings s = settingsFor(broker, "a");
  s.host = QStringLiteral("localhost");
  s.tls = true;
  // A CA that did not sign the broker's certificate makes the connection fail with 28015.
  s.caFile = broker.strangerCaFile();
  a.bridge->setSettings(s);
  const QString where = QStringLiteral("localhost:%1").arg(broker.port());
  ASSERT_TRUE(waitFor([&] { return a.logged(LFormat(28015, where, QString(), 1).section(u'(', 0, 0)); }));
  EXPECT_FALSE(a.connected());

  // A CA file that does not exist is logged as 28026 with its path.
  s.caFile = broker.folder() + QStringLiteral("/missing.crt");
  a.bridge->setSettings(s);
  ASSERT_TRUE(waitFor([&] { return a.logged(LFormat(28026, s.caFile)); }));

  s.caFile = broker.caFile();
  a.bridge->setSettings(s);
  EXPECT_TRUE(waitFor([&] { return a.connected(); }));
}

TEST_F(MqttBrokerTest, ABrokerThatNeverAnswersIsGivenUpAfterTheKeepAlive) {
  // Takes the connection and says nothing.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  Side a(config.filePath(QStringLiteral("a")));
  MqttSettings s;
  s.enabled = true;
  s.host = QStringLiteral("127.0.0.1");
  s.port = silent.serverPort();
  // With a five-second keep-alive, the ten-second wait below leaves room for the bridge to give
  // up.
  s.keepAlive = 5;
  a.bridge->setSettings(s);
  const QString where = QStringLiteral("127.0.0.1:%1").arg(s.port);
  EXPECT_TRUE(waitFor([&] { return a.logged(LFormat(28013, where, QString(), 1).section(u'(', 0, 0)); }, 10000));
  // After giving up, the bridge sits in Waiting rather than Off.
  EXPECT_EQ(a.bridge->state(), MqttConnection::State::Waiting);
}

}  // namespace
}  // namespace tarvix::test
