/*
 * Runs IxoScript scripts against the MqttScriptObject registered as the host object "Mqtt" and
 * checks Publish and Connected from script code. The fixture's bridge publishes from the project's
 * store. A second bridge, listener, with its own store and log, subscribes to show what arrived.
 * This waitFor also runs a round of the engine scheduler on each turn, so scripts advance while
 * the event loop delivers network traffic.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include "engine/instance/EngineScheduler.h"
#include "engine/instance/IxoScript.h"
#include "engine/language/Scheduler.h"
#include "lang/modLocale.h"
#include "mqtt/MqttBridge.h"
#include "mqtt/MqttScriptObject.h"
#include "project/MessageLog.h"
#include "support/MqttBroker.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

bool waitFor(const std::function<bool()>& done, int ms = 15000) {
  const QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Without the scheduler round the script would not advance and run would time out.
    engine::engineScheduler().runRound();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// A project whose scripts see the bridge's "Mqtt" object, and a second
// bridge with its own store that listens to what they publish.
class MqttScriptObjectTest : public ProjectFixture {
 protected:
  // Members are built in declaration order: broker, bridge, listenerLog, listenerStore, listener.
  // The listener's log and store therefore exist before it is given them, and the two bridges use
  // separate password folders.
  MqttScriptObjectTest()
      : bridge(store, project->log(), MqttPasswords(path(QStringLiteral("config")))),
        listenerStore(std::make_shared<engine::VarsStore>(QString(), 10, 0)),
        listener(listenerStore, listenerLog, MqttPasswords(path(QStringLiteral("config-b")))) {
    // Scripts of the project reach the object wrapping this bridge under the name Mqtt.
    project->addHostObject(QStringLiteral("Mqtt"), ObjectRef(new MqttScriptObject(bridge)));
  }

  // Mappings default to none, so the publishing bridge maps no slots and anything it sends comes
  // from Publish.
  MqttSettings settings(const char* client, QList<MqttMapping> mappings = {}) const {
    MqttSettings s;
    s.enabled = true;
    s.host = QStringLiteral("127.0.0.1");
    s.port = broker.port();
    s.clientId = QString::fromLatin1(client);
    s.mappings = std::move(mappings);
    return s;
  }

  // Runs the script's top-level code to its end.
  void run(const QString& source) {
    // Adds the script as the first row, which GetRowScript(0) then fetches.
    ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("publish.vbs"), source), {}, true, false, false, {}));
    engine::IxoScript* script = project->scripts().GetRowScript(0);
    script->startScript(1);
    // The store checks after run rely on scriptState having left 1.
    ASSERT_TRUE(waitFor([&] { return script->scriptState() != 1; }));
  }

  MqttBroker broker;
  MqttBridge bridge;
  MessageLog listenerLog;
  std::shared_ptr<engine::VarsStore> listenerStore;
  MqttBridge listener;
};

TEST_F(MqttScriptObjectTest, PublishSendsAMessageOutsideTheVarsMapping) {
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  listener.setSettings(settings("b", {{5, 5, QStringLiteral("line/note"), MqttDirection::In, 1, false, MqttPayloadForm::Bare}}));
  bridge.setSettings(settings("a"));
  ASSERT_TRUE(waitFor([&] {
    return bridge.state() == MqttConnection::State::Connected && listener.state() == MqttConnection::State::Connected;
  }));
  // Under On Error Resume Next each call's Err.Number goes into a slot: the wildcard topic and QoS
  // 2 both raise 5, while the call with QoS 1 and False raises nothing; Vars(4) takes Connected.
  run(QStringLiteral("On Error Resume Next\r\n"
                     "Mqtt.Publish \"line/#\", \"x\"\r\nVars(1).Value = Err.Number\r\nErr.Clear\r\n"
                     "Mqtt.Publish \"line/note\", \"x\", 2\r\nVars(2).Value = Err.Number\r\nErr.Clear\r\n"
                     "Mqtt.Publish \"line/note\", \"batch \" & 7 & \" done\", 1, False\r\nVars(3).Value = Err.Number\r\n"
                     "Vars(4).Value = Mqtt.Connected\r\n"));
  EXPECT_EQ(store->value(1).toLong(), 5) << "a wildcard topic";
  EXPECT_EQ(store->value(2).toLong(), 5) << "QoS 2";
  EXPECT_EQ(store->value(3).toLong(), 0);
  EXPECT_TRUE(store->value(4).toBool());
  // The listener maps line/note to its slot 5 in bare form, so the concatenated text arrives as
  // "batch 7 done".
  EXPECT_TRUE(waitFor([&] { return listenerStore->value(5).toString() == QStringLiteral("batch 7 done"); }));
}

TEST_F(MqttScriptObjectTest, PublishWithoutAConnectionIsAnErrorTheScriptCanHandle) {
  // No settings are set, so the bridge never connects; Publish raises 28045 with text 28045 as its
  // description.
  run(QStringLiteral("On Error Resume Next\r\nMqtt.Publish \"line/note\", \"x\"\r\n"
                     "Vars(1).Value = Err.Number\r\nVars(2).Value = Err.Description\r\nVars(3).Value = Mqtt.Connected\r\n"));
  EXPECT_EQ(store->value(1).toLong(), 28045);
  EXPECT_EQ(store->value(2).toString(), LStr(28045));
  EXPECT_FALSE(store->value(3).toBool());
}

}  // namespace
}  // namespace tarvix::test
