#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchObject.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "automation/bus/BusBridge.h"
#include "automation/remote/WebConsoleState.h"

class QDBusServiceWatcher;

namespace tarvix {

class frmMain;
namespace engine {
class IxoScript;
class VarsStore;
}  // namespace engine

namespace bus {

// Tarvix on the session bus: takes the well-known name kServiceName and
// publishes, through one BusBridge, the objects of the main window's
// project at fixed paths (BusNames.h):
//
//   .../Mgr               the manager (clsTarvix); signal
//                         ScriptStateChanged(o script, s file, i state)
//   .../Mgr/Scripts/N     script instance N (its run commands, state,
//                         start-up procedure, file name, Show and Hide)
//   .../Csv               the data sheet's ValueMatrix and TextMatrix
//   .../Pnl               the operation panel (clsScrPanel)
//   .../Vars              the shared variables; signal
//                         Changed(i slot, v value, s text) for watched slots
//   .../Log               the message log; signal LineWritten(s line)
//   .../Project           open, save, the scheduler switch, the script list
//   .../Web               the web console's state and address
//   .../Mqtt              the MQTT bridge's state and settings
//
// A watched slot's signal leaves as the value is written. A slot written
// faster than once every kMinSignalGapMs is heard at most that often,
// with its latest value, so a script writing in a tight loop cannot flood
// the bus. Watches end with the client that asked for them.
class AutomationServer final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMinSignalGapMs = 5;

  AutomationServer(frmMain& window, QDBusConnection connection, QObject* parent = nullptr);
  ~AutomationServer() override;

  // Publishes the objects and takes the name. False when the bus is not
  // connected or the name is taken; errorText() tells which.
  bool start();
  const QString& errorText() const { return error_; }

  // Where the Web object reads the web console's state (off without one).
  void setWebConsoleState(remote::WebConsoleStateSource source) { webState_ = std::move(source); }

 private:
  std::optional<PublishedNode> nodeAt(const QString& path) const;
  QStringList childrenOf(const QString& path) const;
  QString pathOf(DispatchObject* object) const;
  ObjectRef objectAt(const QString& path) const;
  engine::IxoScript* scriptAt(const QString& path) const;

  void observeScripts();
  void observe(engine::IxoScript* script);
  void scriptStateChanged(engine::IxoScript* script, int state);
  void changeWatch(const QList<int>& numbers, bool watch);
  void callerGone(const QString& name);
  void varsWritten(int index);
  void sendVarsChanged(int index);
  void sendPending();
  void emitSignal(const QString& path, const QString& interfaceName, const QString& name, const QVariantList& arguments);

  QPointer<frmMain> window_;
  QDBusConnection connection_;
  std::shared_ptr<engine::VarsStore> store_;
  BusBridge* bridge_ = nullptr;
  QDBusServiceWatcher* callers_ = nullptr;
  ObjectRef sheet_, vars_, log_, project_, web_, mqtt_;
  remote::WebConsoleStateSource webState_;
  QHash<QString, QSet<int>> watchesByCaller_;
  std::vector<int> watchCount_;   // by slot: how many callers watch it
  std::vector<qint64> lastSent_;  // by slot: when its signal last left (ms)
  QSet<int> pending_;
  QTimer pendingTimer_;
  QElapsedTimer clock_;
  QString error_;
  bool registered_ = false;
};

}  // namespace bus
}  // namespace tarvix
