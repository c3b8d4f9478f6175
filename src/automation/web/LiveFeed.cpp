/*
 * Pushes live updates to browser pages over WebSockets. Writes to the vars store, new log lines
 * and data sheet edits are caught by signals and stored per client as pending changes. A repeating
 * poll compares the script and task lists against cached snapshots. Every such event calls
 * schedule, which arms a single-shot timer, and flush then sends each client one compact JSON
 * update built by updateFor. Clients enter through add, change what they watch through received
 * (checked by live::parse), and leave through drop when they disconnect, send binary data or
 * stall.
 */
#include "automation/web/LiveFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>
#include <algorithm>

#include "automation/web/LiveRequest.h"
#include "automation/web/WebApi.h"
#include "datasheet/DataSheet.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/VarsStore.h"
#include "mainwindow/windows/frmMain.h"
#include "project/MessageLog.h"
#include "project/Project.h"

namespace tarvix::web {

namespace {

// A change to more cells than this is sent as the whole sheet.
constexpr int kMaxCellChanges = 2000;

// The row goes in the high 32 bits and the column in the low 32, so row 3, column 5 gives (3 <<
// 32) | 5 = 12884901893; updateFor splits it again with a shift and a mask.
qint64 cellKey(int row, int column) { return (qint64(row) << 32) | quint32(column); }

}  // namespace

// from..to is the watched slot window, and 0..-1 means none. scripts and tasks start true so a new
// page's first update carries both lists. sheet says whether the page watches the data sheet at
// all.
struct LiveFeed::Client {
  QWebSocket* socket = nullptr;
  int from = 0;
  int to = -1;
  bool sheet = false;
  // What changed since the page's last update.
  QSet<int> vars;
  QSet<qint64> cells;
  bool wholeSheet = false;
  QStringList log;
  bool scripts = true;
  bool tasks = true;
  bool pong = false;
  qint64 heldSince = -1;  // when its connection last filled up (ms), -1 while it drains
};

// The flush timer is single-shot, so many schedule calls within kFlushMs lead to one flush. The
// poll timer repeats but is only started once a client exists.
LiveFeed::LiveFeed(frmMain& window, WebApi& api, QObject* parent) : QObject(parent), window_(&window), api_(api) {
  clock_.start();
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(kFlushMs);
  connect(&flushTimer_, &QTimer::timeout, this, &LiveFeed::flush);
  pollTimer_.setInterval(kPollMs);
  connect(&pollTimer_, &QTimer::timeout, this, &LiveFeed::poll);
  Project& project = window.project();
  connect(project.engineRoot().store().get(), &engine::VarsStore::valueWritten, this, &LiveFeed::varsWritten);
  // Every line, also those past the window's line limit.
  connect(&project.log(), &MessageLog::lineWritten, this, &LiveFeed::lineWritten);
  DataSheet* sheet = &project.dataSheet();
  // The model's indexes start at 0 while the feed and DataSheet::cell count from 1, hence the +1
  // on every bound.
  connect(sheet, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    sheetChanged(topLeft.row() + 1, topLeft.column() + 1, bottomRight.row() + 1, bottomRight.column() + 1);
  });
  // Inserting or removing rows or columns moves cell coordinates, so any structural change resends
  // the whole sheet rather than single cells.
  connect(sheet, &QAbstractItemModel::modelReset, this, &LiveFeed::sheetReset);
  connect(sheet, &QAbstractItemModel::rowsInserted, this, &LiveFeed::sheetReset);
  connect(sheet, &QAbstractItemModel::rowsRemoved, this, &LiveFeed::sheetReset);
  connect(sheet, &QAbstractItemModel::columnsInserted, this, &LiveFeed::sheetReset);
  connect(sheet, &QAbstractItemModel::columnsRemoved, this, &LiveFeed::sheetReset);
}

// Signals are disconnected before abort so the socket's disconnected signal cannot call drop while
// clients_ is being walked.
LiveFeed::~LiveFeed() {
  for (const auto& client : clients_) {
    client->socket->disconnect(this);
    client->socket->abort();
    delete client->socket;
  }
}

// Parenting the socket here ties its lifetime to the feed even when it is refused. A refused
// socket is closed with GoingAway and never enters clients_.
void LiveFeed::add(QWebSocket* socket) {
  socket->setParent(this);
  if (clientCount() >= kMaxClients) {
    socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    socket->deleteLater();
    return;
  }
  // The socket itself rejects frames and messages above live::kMaxMessageBytes, the same limit
  // parse checks.
  socket->setMaxAllowedIncomingMessageSize(live::kMaxMessageBytes);
  socket->setMaxAllowedIncomingFrameSize(live::kMaxMessageBytes);
  auto client = std::make_unique<Client>();
  client->socket = socket;
  // A page starts with the newest log lines.
  const QStringList& lines = window_->project().log().lines();
  // The page starts with the same tail of the log that /api/log returns, and later lines are
  // appended by lineWritten.
  client->log = lines.mid(std::max<qsizetype>(0, lines.size() - WebApi::kLogLines));
  clients_.push_back(std::move(client));
  // The client is looked up by socket on every message instead of being captured, because drop may
  // already have erased it; a late message then finds nothing and is ignored.
  connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) {
    if (Client* found = clientOf(socket)) received(*found, message);
  });
  connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] { drop(socket); });
  connect(socket, &QWebSocket::disconnected, this, [this, socket] { drop(socket); });
  if (!pollTimer_.isActive()) pollTimer_.start();
  schedule();
}

LiveFeed::Client* LiveFeed::clientOf(QWebSocket* socket) {
  for (const auto& client : clients_) {
    if (client->socket == socket) return client.get();
  }
  return nullptr;
}

// This can be reached twice for one socket (binary message, then disconnected); the second call
// finds no client and returns. Signals are cut before abort so the abort cannot re-enter here.
void LiveFeed::drop(QWebSocket* socket) {
  const auto found =
      std::find_if(clients_.begin(), clients_.end(), [socket](const auto& client) { return client->socket == socket; });
  if (found == clients_.end()) return;
  clients_.erase(found);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  if (clients_.empty()) pollTimer_.stop();
}

void LiveFeed::received(Client& client, const QString& message) {
  // With the window gone slotCount is 0, so parse refuses every vars range.
  const int slotCount = window_ ? window_->project().engineRoot().store()->count() : 0;
  const live::Request request = live::parse(message.toUtf8(), slotCount);
  if (const auto* vars = std::get_if<live::WatchVars>(&request)) {
    client.from = vars->from;
    client.to = vars->to;
    // All watched slots are marked pending so the next update carries their current values; from
    // 3, to 5 gives {3,4,5}. The empty request (0..-1) leaves the set empty.
    client.vars.clear();
    for (int number = client.from; number <= client.to; ++number) client.vars.insert(number);
  } else if (const auto* sheet = std::get_if<live::WatchSheet>(&request)) {
    client.sheet = sheet->on;
    client.cells.clear();
    // Switching on asks for the whole sheet first; switching off clears both the pending cells and
    // the flag.
    client.wholeSheet = sheet->on;
  } else if (std::holds_alternative<live::Ping>(request)) {
    client.pong = true;
  } else {
    // A page that speaks something else is not ours: it is closed.
    client.socket->close(QWebSocketProtocol::CloseCodeProtocolError, std::get<live::Refused>(request).reason);
    return;
  }
  schedule();
}

void LiveFeed::schedule() {
  if (!flushTimer_.isActive()) flushTimer_.start();
}

// Only clients whose window contains the slot are marked, and the timer is armed only if at least
// one was.
void LiveFeed::varsWritten(int index) {
  bool any = false;
  for (const auto& client : clients_) {
    if (index < client->from || index > client->to) continue;
    client->vars.insert(index);
    any = true;
  }
  if (any) schedule();
}

// Lines pile up per client until a flush; flush drops any client with more than kMaxLogLines
// waiting.
void LiveFeed::lineWritten(const QString& line) {
  if (clients_.empty()) return;
  for (const auto& client : clients_) client->log.append(line);
  schedule();
}

void LiveFeed::sheetChanged(int top, int left, int bottom, int right) {
  // The product is taken in 64 bits so a huge range cannot overflow int. Rows 1..100 by columns
  // 1..30 is 3000 cells, above 2000, so every watching client gets the whole sheet instead.
  const bool whole = qint64(bottom - top + 1) * (right - left + 1) > kMaxCellChanges;
  for (const auto& client : clients_) {
    // A client that already owes the whole sheet needs no single cells, and one whose set has
    // grown past kMaxCellChanges is switched to the whole sheet.
    if (!client->sheet || client->wholeSheet) continue;
    if (whole || client->cells.size() > kMaxCellChanges) {
      client->wholeSheet = true;
      client->cells.clear();
      continue;
    }
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) client->cells.insert(cellKey(row, column));
    }
  }
  schedule();
}

void LiveFeed::sheetReset() {
  for (const auto& client : clients_) {
    if (!client->sheet) continue;
    client->wholeSheet = true;
    client->cells.clear();
  }
  schedule();
}

// Both lists are rebuilt every kPollMs, and clients are only marked when the new snapshot differs
// from the cached one.
void LiveFeed::poll() {
  if (!window_) return;
  QJsonObject scripts = api_.scripts();
  if (scripts != lastScripts_) {
    lastScripts_ = std::move(scripts);
    for (const auto& client : clients_) client->scripts = true;
    schedule();
  }
  QJsonObject tasks = api_.tasks();
  if (tasks != lastTasks_) {
    lastTasks_ = std::move(tasks);
    for (const auto& client : clients_) client->tasks = true;
    schedule();
  }
}

// Builds one client's message and then clears all its pending state, which is why the client is
// taken by non-const reference. An empty cache falls back to asking the API directly.
QJsonObject LiveFeed::updateFor(Client& client) const {
  QJsonObject update{{QStringLiteral("t"), QStringLiteral("update")}};
  if (client.scripts) update.insert(QStringLiteral("scripts"), lastScripts_.isEmpty() ? api_.scripts() : lastScripts_);
  if (client.tasks) update.insert(QStringLiteral("tasks"), lastTasks_.isEmpty() ? api_.tasks() : lastTasks_);
  if (!client.log.isEmpty()) update.insert(QStringLiteral("log"), QJsonArray::fromStringList(client.log));
  if (!client.vars.isEmpty()) {
    // A QSet has no order, so the slot numbers are sorted to send values in ascending slot order.
    QList<int> numbers(client.vars.begin(), client.vars.end());
    std::sort(numbers.begin(), numbers.end());
    QJsonArray slotValues;
    for (int number : numbers) slotValues.append(api_.varsSlot(number));
    update.insert(QStringLiteral("vars"), slotValues);
  }
  if (client.wholeSheet) {
    update.insert(QStringLiteral("sheet"), api_.sheet());
  } else if (!client.cells.isEmpty()) {
    const DataSheet& sheet = window_->project().dataSheet();
    QJsonArray cells;
    for (qint64 key : client.cells) {
      const int row = int(key >> 32);
      const int column = int(key & 0xffffffff);
      // Keys outside the sheet's current rows and columns are left out rather than read.
      if (row <= sheet.rows() && column <= sheet.columns()) cells.append(QJsonArray{row, column, sheet.cell(row, column)});
    }
    update.insert(QStringLiteral("cells"), cells);
  }
  if (client.pong) update.insert(QStringLiteral("pong"), true);
  client.scripts = client.tasks = client.wholeSheet = client.pong = false;
  client.log.clear();
  client.vars.clear();
  client.cells.clear();
  return update;
}

// Polling first when no scripts snapshot exists makes the first update use the cache that later
// polls compare against.
void LiveFeed::flush() {
  if (!window_) return;
  if (lastScripts_.isEmpty()) poll();
  QList<QWebSocket*> stalled;
  bool held = false;
  for (const auto& client : clients_) {
    const qint64 waiting = client->socket->bytesToWrite();
    // The drop limits are checked before the "anything to send" test, so a stalled client is
    // removed even when it owes nothing new.
    if (waiting > kDropBytes || client->log.size() > kMaxLogLines) {
      stalled.append(client->socket);
      continue;
    }
    const bool anything = client->scripts || client->tasks || client->pong || client->wholeSheet ||
                          !client->log.isEmpty() || !client->vars.isEmpty() || !client->cells.isEmpty();
    if (!anything) continue;
    // With 300 KiB unsent (over kHeldBytes) the client is skipped and keeps coalescing. heldSince
    // records the first such flush, and once more than kMaxHeldMs (30 s) have passed while still
    // held, the client is dropped.
    if (waiting > kHeldBytes) {
      if (client->heldSince < 0) client->heldSince = clock_.elapsed();
      if (clock_.elapsed() - client->heldSince > kMaxHeldMs) stalled.append(client->socket);
      held = true;
      continue;
    }
    // A drained connection clears heldSince, so the next time it fills up it gets a fresh 30 s.
    client->heldSince = -1;
    client->socket->sendTextMessage(QString::fromUtf8(QJsonDocument(updateFor(*client)).toJson(QJsonDocument::Compact)));
  }
  // Stalled sockets are dropped only after the loop, because drop erases from clients_.
  for (QWebSocket* socket : stalled) drop(socket);
  // A held page is looked at again once its connection has drained a little.
  if (held) flushTimer_.start(kFlushMs * 10);
}

}  // namespace tarvix::web
