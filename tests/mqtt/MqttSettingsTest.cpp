/*
 * Tests MqttSettings as a project part. Saving writes the settings into the project file and the
 * password into the MqttPasswords file with mode 0600, and opening restores them. Damaged values
 * fall back to defaults, unusable settings are listed and leave the connection off, and the
 * reconnect wait doubles up to a minute. The fixture registers its bridge with addPart and removes
 * it in its destructor, so the project reads and writes the bridge's sections.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>

#include "lang/modLocale.h"
#include "mqtt/MqttBridge.h"
#include "project/MessageLog.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

// Moves every field off its default and adds three mappings covering each direction and each form,
// so a round trip that drops any of them shows up.
MqttSettings sampleSettings() {
  MqttSettings s;
  s.enabled = false;  // no broker in these tests
  s.host = QStringLiteral("broker.plant");
  s.port = 8883;
  s.clientId = QStringLiteral("line-3");
  s.user = QStringLiteral("rig");
  s.tls = true;
  s.caFile = QStringLiteral("/etc/ssl/plant-ca.crt");
  s.keepAlive = 30;
  s.protocol = MqttProtocol::V311;
  s.mappings.append({1, 10, QStringLiteral("plant/{client}/vars/{n}"), MqttDirection::Both, 1, true, MqttPayloadForm::TypeText});
  s.mappings.append({20, 20, QStringLiteral("plant/tank/level"), MqttDirection::Out, 0, false, MqttPayloadForm::Bare});
  s.mappings.append({30, 31, QStringLiteral("ext/{n}"), MqttDirection::In, 1, true, MqttPayloadForm::Json});
  return s;
}

class MqttSettingsTest : public ProjectFixture {
 protected:
  MqttSettingsTest() : bridge(store, project->log(), MqttPasswords(path(QStringLiteral("config")))) {
    project->addPart(bridge);
  }
  // Takes the bridge out of the project before the member is destroyed.
  ~MqttSettingsTest() override { project->removePart(bridge); }

  MqttBridge bridge;
};

TEST_F(MqttSettingsTest, TheProjectFileCarriesTheSettingsButNotThePassword) {
  bridge.setSettings(sampleSettings());
  ASSERT_TRUE(bridge.setPassword(QStringLiteral("pa55word")));
  const QString file = path(QStringLiteral("plant.ixp"));
  ASSERT_TRUE(project->SaveProject(file));
  EXPECT_FALSE(readFile(file).contains("pa55word"));
  // Three mappings give a section header carrying the count 3.
  EXPECT_TRUE(readFile(file).contains("[MqttMap(3)]"));

  ASSERT_TRUE(project->NewProject());
  // NewProject resets the part to default settings.
  EXPECT_EQ(bridge.settings(), MqttSettings());
  ASSERT_TRUE(project->OpenProject(file));
  EXPECT_EQ(bridge.settings(), sampleSettings());
  // Loading the settings does not count as a change.
  EXPECT_FALSE(project->isModified());

  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(bridge.passwords().filePath()).constData(), &status), 0);
  // Only the owner may read or write the password file.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // Passwords are looked up by user, host and port.
  EXPECT_EQ(bridge.passwords().password(QStringLiteral("rig"), QStringLiteral("broker.plant"), 8883),
            QStringLiteral("pa55word"));
}

// Opening must succeed while no part handles the MQTT sections; the bridge is added back
// afterwards for the destructor's removePart.
TEST_F(MqttSettingsTest, AProjectWithoutTheBridgeStillOpensAFileThatHasIt) {
  bridge.setSettings(sampleSettings());
  const QString file = path(QStringLiteral("plant.ixp"));
  ASSERT_TRUE(project->SaveProject(file));
  project->removePart(bridge);
  ASSERT_TRUE(project->OpenProject(file));
  project->addPart(bridge);
}

TEST_F(MqttSettingsTest, ChangedSettingsMarkTheProjectAndDamagedValuesKeepTheirDefaults) {
  bool told = false;
  QObject::connect(&bridge, &MqttBridge::settingsChanged, [&] { told = true; });
  bridge.setSettings(sampleSettings());
  EXPECT_TRUE(told);

  // Enabled and Port do not parse, Direction and Payload are unknown names, and the mapping gives
  // First but no Last.
  const QString file = writeFile(QStringLiteral("damaged.ixp"),
                                 "[Mqtt]\r\nEnabled=maybe\r\nPort=lots\r\nHost=h\r\n"
                                 "[MqttMap(1)]\r\nFirst=3\r\nDirection=sideways\r\nPayload=xml\r\n"
                                 "[Version]\r\nAppVersion=1.2\r\n");
  ASSERT_TRUE(project->OpenProject(file));
  const MqttSettings& s = bridge.settings();
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(s.port, MqttSettings::kDefaultPort);
  ASSERT_EQ(s.mappings.size(), 1);
  EXPECT_EQ(s.mappings[0].first, 3);
  // A missing Last takes the value of First.
  EXPECT_EQ(s.mappings[0].last, 3);
  EXPECT_EQ(s.mappings[0].direction, MqttDirection::Both);
  EXPECT_EQ(s.mappings[0].form, MqttPayloadForm::TypeText);
}

TEST_F(MqttSettingsTest, SettingsThatCannotWorkAreNamedAndNotUsed) {
  MqttSettings s;
  s.enabled = true;
  s.host = QString();
  s.tls = true;
  s.mappings.append({0, 3, QStringLiteral("a/{n}"), MqttDirection::Out, 2, false, MqttPayloadForm::Bare});
  s.mappings.append({4, 9, QStringLiteral("fixed"), MqttDirection::Out, 0, false, MqttPayloadForm::Bare});
  s.mappings.append({10, 10, QStringLiteral("a/#"), MqttDirection::In, 0, false, MqttPayloadForm::Bare});
  // Problems are listed in order. Two texts come without a mapping number, then two for mapping 1,
  // one of which carries the store's slot count because the mapping starts at slot 0. Mapping 2
  // has a fixed topic over six slots, and mapping 3 has a wildcard inbound topic.
  const QStringList expected = {LStr(28030),          LStr(28036),           LFormat(28032, 1, store->count()),
                                LFormat(28037, 1),    LFormat(28033, 2),     LFormat(28034, 3)};
  EXPECT_EQ(bridge.setSettings(s), expected);
  // Settings with problems are not used, so the state is Off even though enabled is set.
  EXPECT_EQ(bridge.state(), MqttConnection::State::Off);
  // The last log line starts with text 28019 formatted with an empty argument.
  EXPECT_TRUE(project->log().lines().constLast().startsWith(LFormat(28019, QString()))) << project->log().lines().constLast().toStdString();
}

TEST(MqttBackoff, DoublesFromOneSecondUpToAMinute) {
  QList<int> waits;
  // Starts at kFirstRetrySeconds and feeds each wait to nextRetrySeconds, collecting nine waits.
  for (int wait = MqttConnection::kFirstRetrySeconds, i = 0; i < 9; ++i, wait = MqttConnection::nextRetrySeconds(wait))
    waits << wait;
  // 32 doubled is 64, capped at 60, and 60 stays at 60.
  EXPECT_EQ(waits, (QList<int>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
}

}  // namespace
}  // namespace tarvix::test
