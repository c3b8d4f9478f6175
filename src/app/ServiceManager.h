#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace tarvix::service {

// The service manager that runs the program as the user service: readiness,
// the watchdog and the journal. Every call does nothing when the program was
// not started by a service manager.

// The manager gave the program a notify socket (a unit of Type=notify).
bool startedByServiceManager();
// Standard error is the journal stream the manager connected (JOURNAL_STREAM
// names its device and inode) and the program was started by the manager:
// lines then go to the journal with fields of their own instead.
bool writesToJournal();

void notifyReady();
void notifyStopping();
void notifyAlive();

// Half the watchdog interval the manager asks for, in milliseconds; 0 when it
// asks for none.
int watchdogPeriodMs();

// The journal priority of a message-box style's icon: critical is an error,
// exclamation a warning, question a notice, anything else information.
int priorityOf(int style);

// One line to the journal with its priority and, when known, the script it
// came from (field TARVIX_SCRIPT). False when it could not be written.
bool sendToJournal(const QString& line, int priority, const QString& scriptPath);

// Tells the manager the program is alive from the event loop, at the period
// the manager asks for; a loop that hangs stops the messages, and the
// manager restarts the program.
class Watchdog final : public QObject {
 public:
  explicit Watchdog(QObject* parent = nullptr);

 private:
  QTimer timer_;
};

}  // namespace tarvix::service
