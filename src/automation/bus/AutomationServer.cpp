/*
 * Publishes the main window's project on a D-Bus connection through one BusBridge and sends bus
 * signals for script states, new log lines and watched shared-variable slots. The constructor
 * wraps the data sheet, variables, log and project in dispatch objects and hands the bridge
 * callbacks that map paths to nodes, children and script objects. It also connects to the project,
 * its script list, its log and the variable store. start() must then be called to register the
 * subtree and take the service name. Variable watches are counted per caller and slot, and
 * repeated writes are spaced by a per-slot clock and one shared timer.
 */
#include "automation/bus/AutomationServer.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include "automation/bus/BusNames.h"
#include "automation/bus/BusReceiveLimit.h"
#include "automation/bus/LogBusObject.h"
#include "automation/bus/ProjectBusObject.h"
#include "automation/bus/VarsBusObject.h"
#include "datasheet/clsDataSheet.h"
#include "engine/context/EngineRoot.h"
#include "engine/converter/ValueText.h"
#include "engine/store/VarsStore.h"
#include "mainwindow/windows/frmMain.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/clsScrPanel.h"
#include "project/clsTarvix.h"

namespace tarvix::bus {

namespace {

// What other programs may do with a script instance: run it, read its state
// and debug it, not give it objects, files or source text.
const QStringList kScriptMembers{QStringLiteral("StartScript"),     QStringLiteral("StopScript"),
                                 QStringLiteral("ScriptState"),     QStringLiteral("StartupProcedure"),
                                 QStringLiteral("FileName"),        QStringLiteral("Show"),
                                 QStringLiteral("Hide"),            QStringLiteral("SetBreakpoint"),
                                 QStringLiteral("ClearBreakpoint"), QStringLiteral("Breakpoints"),
                                 QStringLiteral("CallStack"),       QStringLiteral("Variables")};
// The data sheet's cells; its file commands would show message boxes.
const QStringList kSheetMembers{QStringLiteral("ValueMatrix"), QStringLiteral("TextMatrix")};

// Introspection element for the manager's signal; its argument types must match what
// scriptStateChanged sends: an object path, the file text and the integer state.
const QString kScriptStateSignal = QStringLiteral(
    "    <signal name=\"ScriptStateChanged\"><arg name=\"script\" type=\"o\"/><arg name=\"file\" type=\"s\"/>"
    "<arg name=\"state\" type=\"i\"/></signal>\n");
const QString kVarsSignal = QStringLiteral(
    "    <signal name=\"Changed\"><arg name=\"slot\" type=\"i\"/><arg name=\"value\" type=\"v\"/>"
    "<arg name=\"text\" type=\"s\"/></signal>\n");
const QString kLogSignal = QStringLiteral("    <signal name=\"LineWritten\"><arg name=\"line\" type=\"s\"/></signal>\n");

// Returns the last path segment only when path lies exactly one level below parent: with parent
// "/a/Scripts", "/a/Scripts/3" gives "3", while "/a/Scripts", "/a/Scripts/3/x" and "/a/Scripts/"
// give an empty name.
QString childName(const QString& path, const QString& parent) {
  if (!path.startsWith(parent + QLatin1Char('/'))) return {};
  const QString rest = path.mid(parent.size() + 1);
  return rest.contains(QLatin1Char('/')) ? QString() : rest;
}

}  // namespace

AutomationServer::AutomationServer(frmMain& window, QDBusConnection connection, QObject* parent)
    : QObject(parent), window_(&window), connection_(std::move(connection)), store_(window.project().engineRoot().store()) {
  registerBusTypes();
  Project& project = window.project();
  sheet_ = ObjectRef(new clsDataSheet(project.dataSheet()));
  // Watch and unwatch requests made through the Vars object come back here as changeWatch, which
  // runs while the call is being answered and so knows the caller.
  vars_ = ObjectRef(new VarsBusObject(store_, [this](const QList<int>& numbers, bool watch) { changeWatch(numbers, watch); }));
  log_ = ObjectRef(new LogBusObject(project.log()));
  project_ = ObjectRef(new ProjectBusObject(window));
  // One counter per slot number from 0 to count(), so an index equal to count() is still in range.
  watchCount_.assign(static_cast<std::size_t>(store_->count()) + 1, 0);
  // Starting at minus the gap makes the first write of any slot pass the gap test even at clock
  // time 0: 0 - (-5) = 5, which is not below 5.
  lastSent_.assign(watchCount_.size(), -kMinSignalGapMs);
  clock_.start();
  pendingTimer_.setSingleShot(true);
  connect(&pendingTimer_, &QTimer::timeout, this, &AutomationServer::sendPending);

  bridge_ = new BusBridge([this](const QString& path) { return nodeAt(path); },
                          [this](const QString& path) { return childrenOf(path); },
                          ObjectPaths{[this](DispatchObject* object) { return pathOf(object); },
                                      [this](const QString& path) { return objectAt(path); }},
                          this);
  callers_ = new QDBusServiceWatcher(this);
  callers_->setConnection(connection_);
  callers_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  connect(callers_, &QDBusServiceWatcher::serviceUnregistered, this, &AutomationServer::callerGone);

  // Calls arriving between changeStarted and changeFinished are queued by the bridge instead of
  // reaching a project in mid change.
  connect(&project, &Project::changeStarted, this, [this] { bridge_->hold(); });
  connect(&project, &Project::changeFinished, this, [this] { bridge_->release(); });
  ScriptList& list = project.scripts();
  // Only new rows bring new instances: a project of many scripts is not
  // walked again for each one that is added.
  connect(&list, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    for (int row = first; row <= last; ++row) observe(window_->project().scripts().GetRowScript(row));
  });
  connect(&list, &QAbstractItemModel::modelReset, this, &AutomationServer::observeScripts);
  observeScripts();
  connect(&project.log(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { logRowsInserted(first, last); });
  connect(store_.get(), &engine::VarsStore::valueWritten, this, &AutomationServer::varsWritten);
}

AutomationServer::~AutomationServer() {
  if (window_) {
    // Observers are cleared while the window still exists; each one also checks its QPointer
    // guard, so a state change after destruction does nothing either way.
    for (const auto& [number, script] : window_->project().scripts().instances()) script->setStateObserver({});
  }
  // Set as soon as the object tree is registered, so the tree is removed even when taking the name
  // failed.
  if (!registered_) return;
  connection_.unregisterService(kServiceName);
  connection_.unregisterObject(kRootPath, QDBusConnection::UnregisterTree);
}

bool AutomationServer::start() {
  if (!connection_.isConnected()) {
    error_ = connection_.lastError().message();
    return false;
  }
  keepReadingLargeMessages(connection_);
  // The objects are registered before the name is taken, so a client that sees the name appear
  // finds the tree in place; each failure keeps the connection's error text for errorText().
  if (!connection_.registerVirtualObject(kRootPath, bridge_, QDBusConnection::SubPath)) {
    error_ = connection_.lastError().message();
    return false;
  }
  registered_ = true;
  if (!connection_.registerService(kServiceName)) {
    error_ = connection_.lastError().message();
    return false;
  }
  return true;
}

// ---- the tree ----------------------------------------------------------

std::optional<PublishedNode> AutomationServer::nodeAt(const QString& path) const {
  if (!window_) return std::nullopt;
  Project& project = window_->project();
  if (path == kManagerPath) return PublishedNode{interfaceName(QStringLiteral("clsTarvix")), ObjectRef(&project.manager()), {}, kScriptStateSignal};
  if (path == kDataSheetPath) return PublishedNode{interfaceName(QStringLiteral("clsDataSheet")), sheet_, kSheetMembers, {}};
  if (path == kVarsPath) return PublishedNode{interfaceName(QStringLiteral("Vars")), vars_, {}, kVarsSignal};
  if (path == kLogPath) return PublishedNode{interfaceName(QStringLiteral("Log")), log_, {}, kLogSignal};
  if (path == kProjectPath) return PublishedNode{interfaceName(QStringLiteral("Project")), project_, {}, {}};
  if (path == kPanelPath) {
    if (!project.panel()) return std::nullopt;
    return PublishedNode{interfaceName(QStringLiteral("clsScrPanel")), ObjectRef(project.panel()), {}, {}};
  }
  if (engine::IxoScript* script = scriptAt(path))
    return PublishedNode{interfaceName(QStringLiteral("IxoScript")), ObjectRef(script), kScriptMembers, {}};
  return std::nullopt;
}

QStringList AutomationServer::childrenOf(const QString& path) const {
  if (path == kRootPath) {
    return {QStringLiteral("Mgr"), QStringLiteral("Csv"), QStringLiteral("Pnl"), QStringLiteral("Vars"),
            QStringLiteral("Log"), QStringLiteral("Project")};
  }
  if (path == kManagerPath) return {QStringLiteral("Scripts")};
  QStringList names;
  if (path == kScriptsPath && window_) {
    for (const auto& [number, script] : window_->project().scripts().instances()) names.append(QString::number(number));
  }
  return names;
}

engine::IxoScript* AutomationServer::scriptAt(const QString& path) const {
  const QString name = childName(path, kScriptsPath);
  bool ok = false;
  const qint32 number = name.toInt(&ok);
  // Only the plain decimal form names an instance: "03" parses as 3 but does not match "3", so it
  // resolves to nothing, as does a name that does not parse.
  if (!ok || !window_ || name != QString::number(number)) return nullptr;
  const auto& instances = window_->project().scripts().instances();
  const auto found = instances.find(number);
  return found == instances.end() ? nullptr : found->second.get();
}

QString AutomationServer::pathOf(DispatchObject* object) const {
  if (!window_) return {};
  const ScriptList& list = window_->project().scripts();
  // A path exists only for an object the script list finds a row for; otherwise the path is empty.
  const int row = list.rowOf(dynamic_cast<engine::IxoScript*>(object));
  return row < 0 ? QString() : scriptPath(list.instanceNumber(row));
}

ObjectRef AutomationServer::objectAt(const QString& path) const { return ObjectRef(scriptAt(path)); }

// ---- signals -----------------------------------------------------------

void AutomationServer::emitSignal(const QString& path, const QString& interfaceName, const QString& name,
                                  const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createSignal(path, interfaceName, name);
  message.setArguments(arguments);
  connection_.send(message);
}

void AutomationServer::observeScripts() {
  if (!window_) return;
  for (const auto& [number, script] : window_->project().scripts().instances()) observe(script.get());
}

void AutomationServer::observe(engine::IxoScript* script) {
  if (!script) return;
  // The guard turns a state change after this server is destroyed into nothing; the script pointer
  // is captured as is.
  script->setStateObserver([guard = QPointer<AutomationServer>(this), script](int state) {
    if (guard) guard->scriptStateChanged(script, state);
  });
}

void AutomationServer::scriptStateChanged(engine::IxoScript* script, int state) {
  const QString path = pathOf(script);
  if (path.isEmpty()) return;
  const ScriptList& list = window_->project().scripts();
  emitSignal(kManagerPath, interfaceName(QStringLiteral("clsTarvix")), QStringLiteral("ScriptStateChanged"),
             {QVariant::fromValue(QDBusObjectPath(path)), list.text(list.rowOf(script), ScriptList::File), state});
}

void AutomationServer::logRowsInserted(int first, int last) {
  const QStringList& lines = window_->project().log().lines();
  for (int row = first; row <= last && row < lines.size(); ++row)
    emitSignal(kLogPath, interfaceName(QStringLiteral("Log")), QStringLiteral("LineWritten"), {lines.at(row)});
}

void AutomationServer::changeWatch(const QList<int>& numbers, bool watch) {
  // Each caller keeps its own set, so the same slot watched twice by one caller counts once:
  // watching slot 4 twice from one client leaves its counter at 1.
  const QString caller = BusBridge::currentCaller();
  QSet<int>& watched = watchesByCaller_[caller];
  for (int number : numbers) {
    if (watch == watched.contains(number)) continue;
    if (watch) {
      watched.insert(number);
      ++watchCount_[static_cast<std::size_t>(number)];
    } else {
      watched.remove(number);
      --watchCount_[static_cast<std::size_t>(number)];
    }
  }
  // A caller left with no watches is forgotten, including the entry the lookup above created; only
  // a named caller is watched for leaving the bus.
  if (watched.isEmpty()) {
    watchesByCaller_.remove(caller);
    callers_->removeWatchedService(caller);
  } else if (!caller.isEmpty()) {
    callers_->addWatchedService(caller);
  }
}

void AutomationServer::callerGone(const QString& name) {
  // Taking the set removes the caller, then each slot it watched loses one watcher.
  const QSet<int> watched = watchesByCaller_.take(name);
  for (int number : watched) --watchCount_[static_cast<std::size_t>(number)];
  callers_->removeWatchedService(name);
}

void AutomationServer::varsWritten(int index) {
  const auto slot = static_cast<std::size_t>(index);
  // A negative index turns into a huge unsigned value and is rejected with the out-of-range ones;
  // unwatched slots send nothing.
  if (slot >= watchCount_.size() || watchCount_[slot] == 0) return;
  const qint64 now = clock_.elapsed();
  // A write sends at once only when the slot's last signal is at least the gap old and none is
  // pending for it; with a 5 ms gap, writes at 0 and 2 ms send the first at once and the latest
  // value when the timer fires at 7 ms.
  if (now - lastSent_[slot] >= kMinSignalGapMs && !pending_.contains(index)) {
    sendVarsChanged(index);
    return;
  }
  pending_.insert(index);
  // One timer serves every pending slot; it is started only when idle, so later additions go out
  // with the batch already timed.
  if (!pendingTimer_.isActive()) pendingTimer_.start(kMinSignalGapMs);
}

void AutomationServer::sendPending() {
  // Taking the set empties it before sending, so any write made meanwhile starts a new batch.
  const QSet<int> due = std::exchange(pending_, {});
  for (int index : due) {
    if (watchCount_[static_cast<std::size_t>(index)] > 0) sendVarsChanged(index);
  }
}

void AutomationServer::sendVarsChanged(int index) {
  lastSent_[static_cast<std::size_t>(index)] = clock_.elapsed();
  const Variant& value = store_->value(index);
  QVariant busValue;
  QString text;
  try {
    busValue = toBus(value, ObjectPaths{[this](DispatchObject* object) { return pathOf(object); }, {}});
    text = engine::valueToText(value);
  } catch (const AutomationError&) {
    // An object reference has no text form: the type code alone tells it.
    text = QString::number(value.vartype()) + QLatin1Char(',');
    // For a value with no bus or text form the text is the type code and a comma, type n giving
    // "n,", sent inside a TaggedValue.
    busValue = QVariant::fromValue(TaggedValue{value.vartype(), text});
  }
  emitSignal(kVarsPath, interfaceName(QStringLiteral("Vars")), QStringLiteral("Changed"),
             {index, QVariant::fromValue(QDBusVariant(busValue)), text});
}

}  // namespace tarvix::bus
