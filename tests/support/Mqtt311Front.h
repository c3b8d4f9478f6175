#pragma once

#include <QTcpServer>

namespace tarvix::test {

// A front for a real broker that answers as a broker speaking only MQTT
// 3.1.1 does: a CONNECT of MQTT 5 gets the 3.1.1 refusal "unacceptable
// protocol version" and the socket closes; any other connection is passed
// through to the broker byte for byte. Runs on the test's event loop.
class Mqtt311Front final : public QTcpServer {
 public:
  explicit Mqtt311Front(int brokerPort);

  int port() const { return serverPort(); }
  int refused() const { return refused_; }

 private:
  void accept();

  int brokerPort_;
  int refused_ = 0;
};

}  // namespace tarvix::test
