/*
 * Drives the console's live feed end to end. LivePage opens a real WebSocket to /live with a
 * chosen Origin and session cookie, and collects each JSON text message as an update. The
 * fixture's window, store, log and data sheet produce the changes the page should see. The tests
 * check who may connect, that repeated writes to a watched slot merge into one update, and that
 * log lines and sheet cells arrive. They also check that a flooding, malformed or stalled page
 * leaves the console still answering HTTP requests.
 */
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include "WebConsoleFixture.h"
#include "automation/web/LiveFeed.h"
#include "datasheet/DataSheet.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/VarsStore.h"
#include "project/MessageLog.h"
#include "project/Project.h"

namespace tarvix::test {
namespace {

// A page's live connection: its updates as they arrive.
class LivePage {
 public:
  // The origin string becomes the handshake's Origin header, and the session travels as the
  // tarvix_session cookie.
  LivePage(const QByteArray& origin, const QByteArray& session, quint16 port) : socket_(QString::fromLatin1(origin)) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived,
                     [this](const QString& message) { updates.append(QJsonDocument::fromJson(message.toUtf8()).object()); });
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
    request.setRawHeader("Cookie", "tarvix_session=" + session);
    socket_.open(request);
  }

  bool waitOpen() {
    // Both waits poll the socket state while events are processed, for up to five seconds.
    return QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000);
  }
  bool waitClosed() {
    return QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::UnconnectedState; }, 5000);
  }
  void send(const QByteArray& message) { socket_.sendTextMessage(QString::fromUtf8(message)); }
  // Waits for an update holding the key; the latest one.
  QJsonObject waitFor(const QString& key) {
    // Every poll rescans all updates and overwrites found on each match, so it ends as the latest
    // update holding the key.
    QJsonObject found;
    const bool arrived = QTest::qWaitFor(
        [&] {
          for (const QJsonObject& update : updates) {
            if (update.contains(key)) found = update;
          }
          return !found.isEmpty();
        },
        5000);
    // A timeout only records a test failure and returns an empty object, so the callers' later
    // checks fail instead of crashing.
    EXPECT_TRUE(arrived) << key.toStdString();
    return found;
  }

  // These are public so tests can check bytesToWrite and clear updates directly.
  QWebSocket socket_;
  QList<QJsonObject> updates;
};

class LiveFeedTest : public WebConsoleFixture {
 protected:
  engine::VarsStore& store() { return *window->project().engineRoot().store(); }
};

TEST_F(LiveFeedTest, OnlyTheConsolesOwnPagesWithASessionMayConnect) {
  // The console closes both pages, one for its foreign origin and one for its unknown session, and
  // neither counts as a live client.
  LivePage stranger("http://elsewhere.example", session, console->port());
  EXPECT_TRUE(stranger.waitClosed());
  LivePage signedOut(origin(), "0000", console->port());
  EXPECT_TRUE(signedOut.waitClosed());
  EXPECT_EQ(console->liveClients(), 0);

  LivePage page(origin(), session, console->port());
  ASSERT_TRUE(page.waitOpen());
  // A freshly opened page receives a scripts update with rows without asking for it.
  EXPECT_TRUE(page.waitFor(QStringLiteral("scripts")).value(QStringLiteral("scripts")).toObject().contains(QStringLiteral("rows")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return console->liveClients() == 1; }, 5000));
}

TEST_F(LiveFeedTest, ASlotWrittenManyTimesArrivesOnceWithItsLatestValue) {
  LivePage page(origin(), session, console->port());
  ASSERT_TRUE(page.waitOpen());
  // The watch covers slots 10 to 12 inclusive, so the first answer lists three slots.
  page.send(R"({"type":"vars","from":10,"to":12})");
  const QJsonObject first = page.waitFor(QStringLiteral("vars"));
  EXPECT_EQ(first.value(QStringLiteral("vars")).toArray().size(), 3) << "the whole range comes first";
  page.updates.clear();

  // There are a thousand writes to slot 11 and one to slot 20. The single expected update holds
  // only slot 11, with its final value 1000 as text.
  for (int i = 1; i <= 1000; ++i) store().setValue(11, Variant(std::int32_t(i)));
  store().setValue(20, Variant(std::int32_t(7)));  // outside the range
  const QJsonArray changed = page.waitFor(QStringLiteral("vars")).value(QStringLiteral("vars")).toArray();
  EXPECT_EQ(changed, (QJsonArray{QJsonArray{11, 3, QStringLiteral("1000")}}));
  // Waiting three flush periods gives any further vars update time to arrive before the count.
  QTest::qWait(3 * web::LiveFeed::kFlushMs);
  int varsUpdates = 0;
  for (const QJsonObject& update : page.updates) varsUpdates += update.contains(QStringLiteral("vars")) ? 1 : 0;
  // Exactly one vars update shows that the writes were merged rather than sent one by one.
  EXPECT_EQ(varsUpdates, 1);
}

TEST_F(LiveFeedTest, LogLinesAndSheetCellsReachThePage) {
  LivePage page(origin(), session, console->port());
  ASSERT_TRUE(page.waitOpen());
  // The page opts into sheet updates, and the answer carries a cells object.
  page.send(R"({"type":"sheet","on":true})");
  EXPECT_TRUE(page.waitFor(QStringLiteral("sheet")).value(QStringLiteral("sheet")).toObject().contains(QStringLiteral("cells")));
  window->project().log().WriteMessage(QStringLiteral("a line for the page"));
  window->project().dataSheet().setCell(2, 3, QStringLiteral("seen"));
  // waitFor returns the newest log update, so its last line is the one just written.
  const QJsonArray log = page.waitFor(QStringLiteral("log")).value(QStringLiteral("log")).toArray();
  EXPECT_EQ(log.last().toString(), QStringLiteral("a line for the page"));
  const QJsonArray cells = page.waitFor(QStringLiteral("cells")).value(QStringLiteral("cells")).toArray();
  EXPECT_TRUE(cells.contains(QJsonArray{2, 3, QStringLiteral("seen")}));
}

TEST_F(LiveFeedTest, APageThatSpeaksNonsenseIsClosedAndAFloodOfFramesLeavesTheProgramAnswering) {
  LivePage flood(origin(), session, console->port());
  ASSERT_TRUE(flood.waitOpen());
  // Ten thousand pings are sent. The wait is only for them to leave the client socket, and then an
  // ordinary HTTP request must still succeed.
  for (int i = 0; i < 10000; ++i) flood.send(R"({"type":"ping"})");
  EXPECT_TRUE(QTest::qWaitFor([&] { return flood.socket_.bytesToWrite() == 0; }, 20000));
  EXPECT_EQ(get("/api/scripts").status, 200);

  LivePage nonsense(origin(), session, console->port());
  ASSERT_TRUE(nonsense.waitOpen());
  // A to value of 2000 digits makes the message one the console refuses, and the console closes
  // that page.
  nonsense.send("{\"type\":\"vars\",\"from\":1,\"to\":" + QByteArray(2000, '9') + "}");
  EXPECT_TRUE(nonsense.waitClosed());
  EXPECT_EQ(get("/api/scripts").status, 200);
}

TEST_F(LiveFeedTest, APageThatReadsNothingIsDroppedAndTheProgramGoesOn) {
  // A hand-made WebSocket handshake on a socket that then reads nothing.
  QTcpSocket stalled;
  // A one-byte read buffer makes the client stop draining the socket, so whatever the console
  // sends backs up on its side.
  stalled.setReadBufferSize(1);
  stalled.connectToHost(QStringLiteral("127.0.0.1"), console->port());
  ASSERT_TRUE(stalled.waitForConnected(5000));
  // The handshake is written by hand so that the test keeps control of reading. Origin and cookie
  // match the console's own, so the upgrade is accepted.
  stalled.write("GET /live HTTP/1.1\r\nHost: " + hostHeader() + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: " + origin() +
                "\r\nCookie: tarvix_session=" + session + "\r\n\r\n");
  // The page counts as live once the handshake is accepted, even though the client never reads the
  // answer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return console->liveClients() == 1; }, 5000));
  // Ask for the slots through a masked client frame (payload under 126 bytes).
  const int slotCount = std::min(500, store().count());
  const QByteArray watch = R"({"type":"vars","from":1,"to":)" + QByteArray::number(slotCount) + "}";
  QByteArray frame;
  // Byte 0x81 marks a final text frame. The second byte sets the mask bit plus the payload length,
  // and four masking-key bytes precede the payload.
  frame.append(char(0x81)).append(char(0x80 | watch.size())).append(4, '\0').append(watch);
  stalled.write(frame);
  // Big values fill the connection until the page is held; the log lines
  // that pile up for it meanwhile then drop it.
  const Variant big(QString(int(web::LiveFeed::kDropBytes / slotCount / 8), QLatin1Char('x')));
  MessageLog& log = window->project().log();
  // Each poll rewrites every watched slot and adds 100 log lines, until the console drops the page
  // or 20 seconds pass.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (int slot = 1; slot <= slotCount; ++slot) store().setValue(slot, big);
        for (int line = 0; line < 100; ++line) log.WriteMessage(QStringLiteral("line"));
        return console->liveClients() == 0;
      },
      20000));
  // Once the stalled page is gone, the console must still answer an ordinary request.
  EXPECT_EQ(get("/api/scripts").status, 200);
}

}  // namespace
}  // namespace tarvix::test
