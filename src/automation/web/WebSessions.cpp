/*
 * Keeps sessions in a hash from id to anti-forgery token and last use, and counts wrong tokens per
 * address in a second hash that delayFor turns into a wait. Expiry is checked lazily in find.
 * start keeps the kMaxSessions cap by dropping the least recently used session.
 */
#include "automation/web/WebSessions.h"

#include <algorithm>

#include "platform/WebConsoleToken.h"

namespace tarvix::web {

WebSessions::Session WebSessions::start(qint64 now) {
  if (sessions_.size() >= kMaxSessions) dropOldest();
  Session session{WebConsoleToken::randomHex(16), WebConsoleToken::randomHex(16)};
  sessions_.insert(session.id, {session.csrf, now});
  return session;
}

std::optional<WebSessions::Session> WebSessions::find(const QByteArray& id, qint64 now) {
  const auto found = sessions_.find(id);
  if (found == sessions_.end()) return std::nullopt;
  // An expired session is erased when it is looked up; no timer removes it.
  if (now - found->lastUsed > kIdleLimitMs) {
    sessions_.erase(found);
    return std::nullopt;
  }
  found->lastUsed = now;
  return Session{id, found->csrf};
}

bool WebSessions::csrfMatches(const QByteArray& id, const QByteArray& csrf) const {
  const auto found = sessions_.constFind(id);
  return found != sessions_.cend() && sameSecret(found->csrf, csrf);
}

void WebSessions::dropOldest() {
  auto oldest = sessions_.begin();
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    if (it->lastUsed < oldest->lastUsed) oldest = it;
  }
  if (oldest != sessions_.end()) sessions_.erase(oldest);
}

int WebSessions::delayFor(const QString& address) const {
  const int count = failures_.contains(address) || failures_.size() < kMaxAddresses ? failures_.value(address, 0)
                                                                                     : failures_.value(QString(), 0);
  if (count == 0) return 0;
  // The wait doubles per failure: a count of 3 gives 250 << 2 = 1000 ms, and a count of 6 would
  // give 8000, the cap. Capping doublings at 10 keeps the shift small while counts climb to 100.
  const int doublings = std::min(count - 1, 10);
  return std::min(kMaxDelayMs, kFirstDelayMs << doublings);
}

void WebSessions::failed(const QString& address) {
  // Many addresses share one brake once the table is full, so a flood of
  // addresses cannot grow it.
  const QString key = failures_.contains(address) || failures_.size() < kMaxAddresses ? address : QString();
  int& count = failures_[key];
  count = std::min(count + 1, 100);
}

void WebSessions::succeeded(const QString& address) { failures_.remove(address); }

}  // namespace tarvix::web
