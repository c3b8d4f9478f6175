/*
 * Talks to the service manager through environment variables and, when built with systemd, the
 * sd-daemon and sd-journal calls. Without systemd, notifications and journal writes do nothing and
 * watchdogPeriodMs gives 0. Watchdog drives a Qt timer at that period, so WATCHDOG=1 is sent only
 * while the event loop runs.
 */
#include "app/ServiceManager.h"

#include <sys/stat.h>
#include <syslog.h>

#include <algorithm>
#include <cstdint>

#if TARVIX_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#include <systemd/sd-journal.h>
#endif

#include "base/PromptService.h"

namespace tarvix::service {

namespace {

// JOURNAL_STREAM is "DEVICE:INODE" of the stream the manager connected.
bool standardErrorIsJournalStream() {
  const QList<QByteArray> parts = qgetenv("JOURNAL_STREAM").split(':');
  if (parts.size() != 2) return false;
  struct stat info {};
  if (::fstat(2, &info) != 0) return false;
  bool deviceOk = false;
  bool inodeOk = false;
  const qulonglong device = parts.at(0).toULongLong(&deviceOk);
  const qulonglong inode = parts.at(1).toULongLong(&inodeOk);
  // Both numbers must parse and must match fstat of descriptor 2. A standard error redirected
  // elsewhere keeps the variable but not the device and inode, so its lines stay plain text.
  return deviceOk && inodeOk && device == info.st_dev && inode == info.st_ino;
}

void notify([[maybe_unused]] const char* state) {
#if TARVIX_HAVE_SYSTEMD
  sd_notify(0, state);
#endif
}

}  // namespace

bool startedByServiceManager() { return !qEnvironmentVariableIsEmpty("NOTIFY_SOCKET"); }

bool writesToJournal() {
#if TARVIX_HAVE_SYSTEMD
  return startedByServiceManager() && standardErrorIsJournalStream();
#else
  return false;
#endif
}

void notifyReady() { notify("READY=1"); }

void notifyStopping() { notify("STOPPING=1"); }

void notifyAlive() { notify("WATCHDOG=1"); }

int watchdogPeriodMs() {
#if TARVIX_HAVE_SYSTEMD
  uint64_t usec = 0;
  if (sd_watchdog_enabled(0, &usec) <= 0) return 0;
  // The interval comes in microseconds, and dividing by 2000 gives half of it in milliseconds:
  // 30000000 becomes 15000. The value is at least 1, so a tiny interval never reads as 0, which
  // means off.
  return static_cast<int>(std::max<uint64_t>(usec / 2000, 1));
#else
  return 0;
#endif
}

int priorityOf(int style) {
  switch (MsgBox::iconOf(style)) {
    case MsgBox::Critical: return LOG_ERR;
    case MsgBox::Exclamation: return LOG_WARNING;
    case MsgBox::Question: return LOG_NOTICE;
    default: return LOG_INFO;
  }
}

bool sendToJournal([[maybe_unused]] const QString& line, [[maybe_unused]] int priority,
                   [[maybe_unused]] const QString& scriptPath) {
#if TARVIX_HAVE_SYSTEMD
  const QByteArray message = line.toUtf8();
  const QByteArray script = scriptPath.toUtf8();
  // Without a script, the TARVIX_SCRIPT field is left out rather than sent empty.
  if (script.isEmpty()) {
    return sd_journal_send("MESSAGE=%s", message.constData(), "PRIORITY=%d", priority, "SYSLOG_IDENTIFIER=tarvix",
                           nullptr) == 0;
  }
  return sd_journal_send("MESSAGE=%s", message.constData(), "PRIORITY=%d", priority, "SYSLOG_IDENTIFIER=tarvix",
                         "TARVIX_SCRIPT=%s", script.constData(), nullptr) == 0;
#else
  return false;
#endif
}

Watchdog::Watchdog(QObject* parent) : QObject(parent) {
  const int period = watchdogPeriodMs();
  if (period <= 0) return;
  connect(&timer_, &QTimer::timeout, this, &notifyAlive);
  timer_.start(period);
}

}  // namespace tarvix::service
