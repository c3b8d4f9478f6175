#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class QWebSocket;

namespace tarvix {
class frmMain;
}

namespace tarvix::web {

class WebApi;

// The pages' live connections. Each page hears the script list (and the
// scheduler switch), the task list and new log lines, plus the Vars slots and
// the data sheet when it asks for them (LiveRequest.h).
//
// Changes are collected per page and sent together every kFlushMs as one
// message {"t":"update", ...}: a slot or cell written many times in between
// goes out once with its latest value. A page whose connection still holds
// more than kHeldBytes unsent gets nothing new meanwhile (its changes keep
// coalescing); one holding more than kDropBytes, held for kMaxHeldMs, or
// with more than kMaxLogLines log lines waiting, is dropped, so a stalled
// browser never holds up the program or grows its memory.
class LiveFeed final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFlushMs = 10;
  static constexpr int kPollMs = 250;
  static constexpr qint64 kHeldBytes = 256 * 1024;
  static constexpr qint64 kDropBytes = 8 * 1024 * 1024;
  static constexpr int kMaxLogLines = 2000;
  static constexpr qint64 kMaxHeldMs = 30000;
  static constexpr int kMaxClients = 64;

  LiveFeed(frmMain& window, WebApi& api, QObject* parent = nullptr);
  ~LiveFeed() override;

  // Takes the connection; refuses it (closes it) past kMaxClients.
  void add(QWebSocket* socket);
  int clientCount() const { return static_cast<int>(clients_.size()); }

 private:
  struct Client;

  void received(Client& client, const QString& message);
  void drop(QWebSocket* socket);
  Client* clientOf(QWebSocket* socket);
  void schedule();
  void flush();
  QJsonObject updateFor(Client& client) const;
  void varsWritten(int index);
  void lineWritten(const QString& line);
  void sheetChanged(int top, int left, int bottom, int right);
  void sheetReset();
  void poll();

  QPointer<frmMain> window_;
  WebApi& api_;
  std::vector<std::unique_ptr<Client>> clients_;
  QTimer flushTimer_;
  QTimer pollTimer_;
  QElapsedTimer clock_;
  QJsonObject lastScripts_;
  QJsonObject lastTasks_;
};

}  // namespace tarvix::web
