/*
 * Tests for the MQTT settings window against a real MqttBridge built on the fixture's store and
 * project log, with passwords kept under the fixture's "config" path. Each test loads settings
 * into the bridge, opens frmMqtt on it and either inspects the rendered widgets or edits fields
 * and calls apply(). The second test checks that settings round-trip unchanged. The third checks
 * that faulty settings are reported through a message box, which the fixture's prompts answer and
 * record, and that a typed password is stored only when apply() succeeds.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "lang/modLocale.h"
#include "mqtt/MqttBridge.h"
#include "mqtt/windows/frmMqtt.h"
#include "project/MessageLog.h"
#include "support/ProjectFixture.h"
#include "support/Screenshot.h"

namespace tarvix::test {
namespace {

class MqttWindowTest : public ProjectFixture {
 protected:
  // The bridge shares the fixture's store and log, so settings written by apply() can be read back
  // from bridge.settings() in the same test.
  MqttWindowTest() : bridge(store, project->log(), MqttPasswords(path(QStringLiteral("config")))) {}
  // The rendering test leaves the locale at the last one it set (1041), so the suite switches back
  // to 1033 once all its tests have run, keeping later suites in English.
  static void TearDownTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

  // Builds the same settings on every call, so a test can load one copy and compare the window's
  // fields against a fresh one.
  static MqttSettings plant() {
    MqttSettings s;
    s.host = QStringLiteral("broker.plant.example");
    s.clientId = QStringLiteral("line-2");
    s.user = QStringLiteral("rig");
    s.tls = true;
    s.caFile = QStringLiteral("/etc/tarvix/plant-ca.crt");
    s.protocol = MqttProtocol::V311;
    s.port = 8883;
    // The three rows use three different directions and three different payload forms, so the
    // table must show and hand back each kind.
    s.mappings = {{1, 10, QStringLiteral("plant/{client}/vars/{n}"), MqttDirection::Both, 1, true, MqttPayloadForm::TypeText},
                  {20, 20, QStringLiteral("plant/tank/level"), MqttDirection::Out, 0, true, MqttPayloadForm::Bare},
                  {30, 31, QStringLiteral("dashboard/setpoint/{n}"), MqttDirection::In, 1, false, MqttPayloadForm::Json}};
    return s;
  }

  MqttBridge bridge;
};

// Renders the window in English and Japanese with a broker and three
// mappings; every label and check box shows its whole text. With
// TARVIX_SCREENSHOT_DIR set (and "-platform xcb" under Xvfb) it saves the
// pictures used in the documentation.
TEST_F(MqttWindowTest, TheWindowRendersInEveryLanguageWithEveryTextShown) {
  bridge.setSettings(plant());
  // Each entry pairs a locale with a file-name suffix: the empty suffix gives "mqtt.png" and "-ja"
  // gives "mqtt-ja.png".
  for (const auto& [language, suffix] : {std::pair{1033, ""}, std::pair{1041, "-ja"}}) {
    InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
    // The window is built after InitLocale, so it takes its texts in the language just set.
    frmMqtt window(bridge);
    const QPixmap picture = renderScreenshot(window, QStringLiteral("mqtt%1.png").arg(QLatin1String(suffix)));
    // More than 20 distinct colours rules out a blank or unpainted picture.
    EXPECT_GT(distinctColours(picture.toImage()), 20);
    // A label narrower than its size hint would cut its text; the streamed text names the label
    // that failed.
    for (const QLabel* label : window.findChildren<QLabel*>())
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    // Check boxes and combo boxes are held to their minimum size hint instead.
    for (const QCheckBox* box : window.findChildren<QCheckBox*>())
      EXPECT_GE(box->width(), box->minimumSizeHint().width()) << box->text().toStdString();
    for (const QComboBox* box : window.findChildren<QComboBox*>())
      EXPECT_GE(box->width(), box->minimumSizeHint().width()) << box->currentText().toStdString();
  }
}

TEST_F(MqttWindowTest, TheFieldsShowTheSettingsAndApplyHandsThemBack) {
  bridge.setSettings(plant());
  frmMqtt window(bridge);
  EXPECT_EQ(window.fieldSettings(), plant());

  auto* table = window.findChild<QTableWidget*>(QStringLiteral("grdMappings"));
  ASSERT_NE(table, nullptr);
  // Row 1, column 2 is the topic of the second mapping, as the check on mappings[1].topic below
  // confirms.
  table->item(1, 2)->setText(QStringLiteral("plant/tank/{n}"));
  ASSERT_TRUE(window.apply());
  EXPECT_EQ(bridge.settings().mappings[1].topic, QStringLiteral("plant/tank/{n}"));
  // Valid settings are applied without any message box.
  EXPECT_TRUE(prompts.records.empty());
}

TEST_F(MqttWindowTest, SettingsWithProblemsAreExplainedAndATypedPasswordIsStored) {
  frmMqtt window(bridge);
  auto* host = window.findChild<QLineEdit*>(QStringLiteral("txtHost"));
  auto* password = window.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
  ASSERT_TRUE(host && password);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  password->setText(QStringLiteral("typed"));
  host->clear();
  // Queues the Ok answer for the message box that apply() must show for the empty host.
  prompts.answers.push_back(MsgBox::Ok);
  EXPECT_FALSE(window.apply());
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_TRUE(prompts.records[0].text.contains(LStr(28030)));
  // A failed apply stores no password; the lookup passes an empty host and the default port.
  EXPECT_EQ(bridge.passwords().password(QString(), QString(), MqttSettings::kDefaultPort), QString());

  host->setText(QStringLiteral("broker"));
  ASSERT_TRUE(window.apply());
  // A successful apply clears the typed password from the field.
  EXPECT_TRUE(password->text().isEmpty()) << "the password does not stay on the screen";
  // The password is now stored under the new host "broker".
  EXPECT_EQ(bridge.passwords().password(QString(), QStringLiteral("broker"), MqttSettings::kDefaultPort), QStringLiteral("typed"));
}

}  // namespace
}  // namespace tarvix::test
