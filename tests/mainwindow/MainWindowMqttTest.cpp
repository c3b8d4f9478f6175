/*
 * Runs the main window against a local MQTT broker. It checks that the status bar panel follows
 * the bridge's connection state, that changing the bridge settings marks the project modified,
 * that a new project hides the panel, and that a script can read the Mqtt object. The connection
 * works asynchronously, so waitFor keeps the event loop running until a condition holds or fifteen
 * seconds pass.
 */
#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QThread>

#include "MainWindowFixture.h"
#include "engine/instance/IxoScript.h"
#include "lang/modLocale.h"
#include "mqtt/MqttBridge.h"
#include "mqtt/windows/frmMqtt.h"
#include "support/MqttBroker.h"

namespace tarvix::test {
namespace {

using MainWindowMqtt = MainWindowFixture;

// The result is a final call to done(), so a condition that turns true right at the deadline still
// counts.
bool waitFor(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(15000);
  while (!done() && !deadline.hasExpired()) {
    // Events are processed for up to 5 ms, then a 1 ms sleep keeps the loop from spinning.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return done();
}

TEST_F(MainWindowMqtt, TheStatusBarFollowsTheConnectionAndChangedSettingsMarkTheProject) {
  EXPECT_TRUE(window->mqttPanel->isHidden()) << "nothing while the bridge is off";
  MqttBroker broker;
  ASSERT_TRUE(broker.start()) << broker.error().toStdString();
  MqttSettings s;
  s.enabled = true;
  s.host = QStringLiteral("127.0.0.1");
  s.port = broker.port();
  s.clientId = QStringLiteral("main");
  // Changing the bridge settings alone marks the project modified, before any connection is made.
  window->mqttBridge().setSettings(s);
  EXPECT_TRUE(window->project().isModified());
  const QString where = QStringLiteral("127.0.0.1:%1").arg(broker.port());
  EXPECT_TRUE(waitFor([&] { return window->mqttPanel->text() == LFormat(28042, where); })) << window->mqttPanel->text().toStdString();
  EXPECT_FALSE(window->mqttPanel->isHidden());

  broker.kill();
  // After the broker dies, only the first ten characters of the disconnected text are compared;
  // the rest may differ from the one formatted here with 1.
  EXPECT_TRUE(waitFor([&] { return window->mqttPanel->text().startsWith(LFormat(28043, where, 1).left(10)); }));

  // A new project has no bridge.
  ASSERT_TRUE(window->NewProject());
  EXPECT_TRUE(waitFor([&] { return window->mqttPanel->isHidden(); }));
}

TEST_F(MainWindowMqtt, ToolMqttBridgeOpensTheWindowAndScriptsSeeTheMqttObject) {
  auto* item = window->findChild<QAction*>(QStringLiteral("mnuToolMqtt"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), LStr(28051));
  item->trigger();
  auto* settingsWindow = window->findChild<frmMqtt*>();
  ASSERT_NE(settingsWindow, nullptr);
  EXPECT_TRUE(settingsWindow->isVisible());

  // The probe script copies Mqtt.Connected into Vars entry 1.
  ASSERT_TRUE(window->project().AddIxoScript(writeScript(QStringLiteral("probe.vbs"), QStringLiteral("Vars(1).Value = Mqtt.Connected\r\n")),
                                     {}, true, false, false, {}));
  engine::IxoScript* script = scripts().GetRowScript(scripts().count() - 1);
  script->startScript(1);
  ASSERT_TRUE(runUntil([&] { return script->scriptState() != 1; }));
  // State 0, a value in the store and no message box show that the script ran to its end with the
  // Mqtt object in reach.
  EXPECT_EQ(script->scriptState(), 0);
  EXPECT_EQ(store->value(1).vartype(), 11);
  EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
}  // namespace tarvix::test
