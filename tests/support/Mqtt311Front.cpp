/*
 * Listens on a loopback port and, for each client, buffers bytes until the CONNECT's protocol
 * level can be read. A level 5 CONNECT is refused and counted. Any other level opens a socket to
 * the real broker, sends the buffered CONNECT and then copies bytes both ways. Either side
 * disconnecting closes the other.
 */
#include "support/Mqtt311Front.h"

#include <QTcpSocket>
#include <memory>

namespace tarvix::test {

namespace {

constexpr char kProtocolLevel5 = 5;

// The protocol level of a complete CONNECT at the start of `bytes`, or 0
// while more is needed: fixed header, remaining length, "\0\4MQTT", level.
char connectLevel(const QByteArray& bytes) {
  // With a single remaining-length byte, at ends at 1 and the level sits at 1 + 1 + 6 = 8; a
  // length whose first byte has the high bit set pushes it to 9.
  int at = 1;
  while (at < bytes.size() && (bytes[at] & 0x80)) ++at;
  const int level = at + 1 + 6;
  return level < bytes.size() ? bytes[level] : 0;
}

}  // namespace

Mqtt311Front::Mqtt311Front(int brokerPort) : brokerPort_(brokerPort) {
  listen(QHostAddress::LocalHost);
  connect(this, &QTcpServer::newConnection, this, &Mqtt311Front::accept);
}

void Mqtt311Front::accept() {
  while (QTcpSocket* client = nextPendingConnection()) {
    // Owned by the client socket, so it goes when the client is deleted after disconnecting.
    auto* broker = new QTcpSocket(client);
    auto pending = std::make_shared<QByteArray>();  // the CONNECT, until it is whole
    auto passing = std::make_shared<bool>(false);
    connect(client, &QTcpSocket::readyRead, client, [this, client, broker, pending, passing] {
      if (*passing) {
        broker->write(client->readAll());
        return;
      }
      pending->append(client->readAll());
      const char level = connectLevel(*pending);
      if (level == 0) return;
      if (level == kProtocolLevel5) {
        ++refused_;
        client->write(QByteArray("\x20\x02\x00\x01", 4));
        client->disconnectFromHost();
        return;
      }
      *passing = true;
      broker->connectToHost(QHostAddress::LocalHost, quint16(brokerPort_));
      broker->write(*pending);
    });
    connect(broker, &QTcpSocket::readyRead, client, [client, broker] { client->write(broker->readAll()); });
    connect(broker, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    connect(client, &QTcpSocket::disconnected, broker, &QTcpSocket::disconnectFromHost);
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
  }
}

}  // namespace tarvix::test
