#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tarvix::test {

// A real mosquitto broker on a free loopback port, with its configuration,
// password file and certificates in a temporary folder of its own. It can
// be stopped and started again on the same port.
class MqttBroker {
 public:
  enum class Access { Anonymous, Password, Tls };
  static constexpr const char* kUser = "rig";
  static constexpr const char* kPassword = "s3cret";

  explicit MqttBroker(Access access = Access::Anonymous);
  ~MqttBroker();
  MqttBroker(const MqttBroker&) = delete;
  MqttBroker& operator=(const MqttBroker&) = delete;

  // False (with the reason in error()) when the broker did not come up.
  bool start();
  // Kills the broker at once, as a crash or a pulled cable would.
  void kill();
  bool running() const { return process_.state() == QProcess::Running; }

  int port() const { return port_; }
  const QString& error() const { return error_; }
  // The test CA's certificate (Tls), and one of a CA the broker does not know.
  QString caFile() const { return folder_.filePath(QStringLiteral("ca.crt")); }
  QString strangerCaFile() const { return folder_.filePath(QStringLiteral("stranger.crt")); }
  QString folder() const { return folder_.path(); }

 private:
  bool prepare();
  bool makeCertificates();
  bool run(const QString& program, const QStringList& arguments);

  Access access_;
  QTemporaryDir folder_;
  QProcess process_;
  int port_ = 0;
  bool prepared_ = false;
  QString error_;
};

}  // namespace tarvix::test
