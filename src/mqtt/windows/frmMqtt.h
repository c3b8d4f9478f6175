#pragma once

#include <QWidget>

#include "mqtt/MqttSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace tarvix {

class MqttBridge;

// The MQTT bridge's settings: the broker, TLS, the password (kept in the
// user's config folder) and the table of slot ranges and their topics. OK
// and Apply hand the settings to the bridge, which checks them; the status
// line follows the connection.
class frmMqtt final : public QWidget {
  Q_OBJECT

 public:
  explicit frmMqtt(MqttBridge& bridge, QWidget* parent = nullptr);

  // Fills the fields from the bridge's settings.
  void load();
  // The settings the fields hold.
  MqttSettings fieldSettings() const;
  // Hands them (and a typed password) to the bridge; false when they were
  // refused, after telling the user why.
  bool apply();

 private:
  QWidget* buildBroker();
  QWidget* buildMappings();
  QWidget* fileField(QLineEdit*& edit);
  void addMappingRow(const MqttMapping& mapping);
  MqttMapping mappingAt(int row) const;
  void showStatus();

  MqttBridge& bridge_;
  QCheckBox* enabled_ = nullptr;
  QLineEdit* host_ = nullptr;
  QSpinBox* port_ = nullptr;
  QLineEdit* clientId_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QCheckBox* tls_ = nullptr;
  QLineEdit* caFile_ = nullptr;
  QLineEdit* certFile_ = nullptr;
  QLineEdit* keyFile_ = nullptr;
  QSpinBox* keepAlive_ = nullptr;
  QComboBox* protocol_ = nullptr;
  QLineEdit* statusTopic_ = nullptr;
  QTableWidget* mappings_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace tarvix
