#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace tarvix::web {

// The signed-in browsers of the console and the brake on wrong tokens.
//
// Opening the address with the right token starts a session: a random id
// (the HttpOnly cookie) and a random anti-forgery token, which the page
// reads once and sends with every request that changes something. Sessions
// end after kIdleLimitMs without a request; at most kMaxSessions are kept,
// the longest unused ones go first.
//
// Each wrong token from an address doubles the wait before that address is
// answered (kFirstDelayMs, up to kMaxDelayMs); the right token clears it.
// Times are milliseconds of any steady clock the caller keeps.
class WebSessions {
 public:
  static constexpr int kMaxSessions = 64;
  static constexpr qint64 kIdleLimitMs = 12LL * 60 * 60 * 1000;
  static constexpr int kFirstDelayMs = 250;
  static constexpr int kMaxDelayMs = 8000;
  static constexpr int kMaxAddresses = 1024;

  struct Session {
    QByteArray id;
    QByteArray csrf;
  };

  Session start(qint64 now);
  // The session of a cookie value, touched; nothing when unknown or expired.
  std::optional<Session> find(const QByteArray& id, qint64 now);
  bool csrfMatches(const QByteArray& id, const QByteArray& csrf) const;

  // How long to hold an answer to this address now (0 when it has no
  // failures).
  int delayFor(const QString& address) const;
  void failed(const QString& address);
  void succeeded(const QString& address);

 private:
  struct Entry {
    QByteArray csrf;
    qint64 lastUsed = 0;
  };
  void dropOldest();

  QHash<QByteArray, Entry> sessions_;
  QHash<QString, int> failures_;
};

}  // namespace tarvix::web
