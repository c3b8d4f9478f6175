// The automation server over a private session bus:
//  - round trips per second of Vars.Value (vars get) and Vars.SetValue
//    (vars set) from a client on its own thread and connection;
//  - the lateness of the Vars Changed signal, from the moment a script writes
//    the watched slot to the moment the client receives the signal, while 20
//    other scripts spin without any delay (goal: median < 1 ms, p99 < 10 ms).
//
//   scripts/bench.sh automation_bus [SPINNING]   (default 20; 0 for a baseline)
#include <QApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "automation/bus/AutomationServer.h"
#include "automation/bus/BusNames.h"
#include "automation/bus/PrivateBus.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/instance/IxoScript.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "mainwindow/windows/frmMain.h"
#include "project/Project.h"
#include "support/EngineBench.h"

namespace {

using namespace tarvix;
using SteadyClock = std::chrono::steady_clock;

// Each of the two round-trip measurements makes this many blocking calls. The rate is this count
// divided by the elapsed seconds.
constexpr int kRoundTrips = 5000;
// The writing script stores the values 1 to kSignals in the watched slot. Each value indexes both
// `writes` and `arrivals`, which hold kSignals + 1 entries with index 0 unused. Hearing the value
// kSignals ends the client thread's loop.
constexpr int kSignals = 300;
constexpr int kWatchedSlot = 7;

// Every argument is wrapped in a QDBusVariant, so it goes over the bus as a D-Bus variant. For
// example, {1, i} becomes two variant arguments to the Vars interface at the service name and path
// from BusNames.
QDBusMessage varsCall(const QString& member, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(bus::kServiceName, bus::kVarsPath,
                                                        bus::interfaceName(QStringLiteral("Vars")), member);
  QVariantList wrapped;
  for (const QVariant& argument : arguments) wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
  message.setArguments(wrapped);
  return message;
}

// Lives in the client thread: notes when each written value's signal came.
class Receiver : public QObject {
  Q_OBJECT

 public:
  explicit Receiver(std::vector<SteadyClock::time_point>& arrivals) : arrivals_(arrivals) {}

 public slots:
  // The written value is read from the signal's second argument and unwrapped from its
  // QDBusVariant; a missing argument yields 0. Values outside 1..kSignals are dropped. A value
  // that never arrives leaves a default time point, which main skips.
  void changed(const QDBusMessage& message) {
    const int value = message.arguments().value(1).value<QDBusVariant>().variant().toInt();
    if (value >= 1 && value <= kSignals) arrivals_[static_cast<std::size_t>(value)] = SteadyClock::now();
    if (value == kSignals) QThread::currentThread()->quit();
  }

 private:
  std::vector<SteadyClock::time_point>& arrivals_;
};

// Runs its calls and its signal handling on its own thread and its own connection, apart from the
// main thread that owns the window and the server.
class Client : public QThread {
 public:
  explicit Client(QString address) : arrivals(kSignals + 1), address_(std::move(address)) {}

  // Set only after the Watch call returns. The atomic store also publishes the two rates, so main
  // can read them once it sees this flag true.
  std::atomic<bool> watching{false};
  double getsPerSecond = 0, setsPerSecond = 0;
  // Indexed by written value. A default-constructed time point means the signal for that value was
  // not heard.
  std::vector<SteadyClock::time_point> arrivals;

 protected:
  void run() override {
    QDBusConnection connection = QDBusConnection::connectToBus(address_, QStringLiteral("bench-client"));
    getsPerSecond = perSecond(connection, [](int) { return varsCall(QStringLiteral("Value"), {1}); });
    setsPerSecond = perSecond(connection, [](int i) { return varsCall(QStringLiteral("SetValue"), {1, i}); });
    // Built inside run(), so the receiver belongs to this thread and its slot runs in the exec()
    // loop below.
    Receiver receiver(arrivals);
    connection.connect(bus::kServiceName, bus::kVarsPath, bus::interfaceName(QStringLiteral("Vars")), QStringLiteral("Changed"),
                       &receiver, SLOT(changed(QDBusMessage)));
    // The signal is connected before Watch is called, so a Changed signal sent right after Watch
    // cannot arrive unmatched.
    connection.call(varsCall(QStringLiteral("Watch"), {kWatchedSlot}));
    watching = true;
    exec();
  }

 private:
  // Calls are made one at a time and each waits for its reply, so the result counts whole round
  // trips. For example, 5000 calls in 0.5 s gives 10000 per second. Reply errors are not checked.
  static double perSecond(QDBusConnection& connection, const std::function<QDBusMessage(int)>& message) {
    const auto start = SteadyClock::now();
    for (int i = 0; i < kRoundTrips; ++i) connection.call(message(i));
    return kRoundTrips / std::chrono::duration<double>(SteadyClock::now() - start).count();
  }

  QString address_;
};

}  // namespace

int main(int argc, char** argv) {
  // Forces the offscreen platform, so the window below can be built without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int spinning = argc > 1 ? std::atoi(argv[1]) : 20;
  auto store = std::make_shared<engine::VarsStore>(QString(), 2000, 1000);
  engine::setProcessVarsStore(store);
  // Noted before the server hears of the write, so the lateness includes
  // sending the signal.
  std::vector<SteadyClock::time_point> writes(kSignals + 1);
  // Stamps the time of each write of 1..kSignals to the watched slot. A non-numeric value counts
  // as 0 and is ignored.
  QObject::connect(store.get(), &engine::VarsStore::valueWritten, [&](int index) {
    const int value = store->value(index).isNumeric() ? store->value(index).toLong() : 0;
    if (index == kWatchedSlot && value >= 1 && value <= kSignals) writes[static_cast<std::size_t>(value)] = SteadyClock::now();
  });
  test::PrivateBus privateBus;
  // Without a running private bus nothing can be measured, so the program exits with status 1.
  if (!privateBus.ok()) {
    std::printf("no dbus-daemon\n");
    return 1;
  }
  const Ref<engine::EngineRoot> processRoot = makeRef<engine::EngineRoot>();
  frmMain window(*processRoot->defaultContext());
  bus::AutomationServer server(window, privateBus.connect(QStringLiteral("bench-server")));
  if (!server.start()) {
    std::printf("server: %s\n", qPrintable(server.errorText()));
    return 1;
  }

  Client client(privateBus.address());
  client.start();
  while (!client.watching) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  std::printf("vars get: %.0f round trips/s\nvars set: %.0f round trips/s\n", client.getsPerSecond, client.setsPerSecond);

  std::vector<Ref<engine::IxoScript>> scripts;
  const auto start = [&](const QString& source) {
    Ref<engine::IxoScript> script(new engine::IxoScript);
    script->addObject(QStringLiteral("Ixo"), processRoot->defaultContext());
    script->setSourceText(source);
    script->startScript(1);
    scripts.push_back(script);
  };
  // Each of these scripts loops with no delay. An argument of 0 starts none and gives the
  // baseline.
  for (int i = 0; i < spinning; ++i) start(QStringLiteral("Do\n  x = x + 1\nLoop\n"));
  // Writes i = 1..kSignals into the watched slot with Ext.Delay 20 between writes, so each value
  // names exactly one write.
  start(QStringLiteral("For i = 1 To %1\n  Ext.Delay 20\n  Vars(%2).Value = i\nNext\n").arg(kSignals).arg(kWatchedSlot));
  QTimer poll;
  // Checked every 20 ms. Ends the main loop once the client thread has finished after hearing the
  // last value; the 120000 ms single shot below caps the run if that value never arrives.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (client.isFinished()) QApplication::quit();
  });
  poll.start(20);
  QTimer::singleShot(120000, [] { QApplication::quit(); });
  QApplication::exec();
  // The scripts are stopped and the client thread is quit and joined before its `arrivals` vector
  // is read.
  for (auto& script : scripts) script->stopScript(1);
  client.quit();
  client.wait();

  std::vector<double> lateMs;
  // Only values that have both a write and an arrival stamp are used. For example, a write at t
  // and an arrival at t + 0.4 ms gives 0.4.
  for (int i = 1; i <= kSignals; ++i) {
    if (client.arrivals[i] == SteadyClock::time_point() || writes[i] == SteadyClock::time_point()) continue;
    lateMs.push_back(std::chrono::duration<double, std::milli>(client.arrivals[i] - writes[i]).count());
  }
  if (lateMs.empty()) {
    std::printf("no Changed signals arrived\n");
    return 1;
  }
  // Percentile 1.0 is the largest lateness, printed as the maximum.
  std::printf("Vars Changed signal with %d scripts spinning: %zu of %d heard, lateness median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              spinning, lateMs.size(), kSignals, bench::percentile(lateMs, 0.5), bench::percentile(lateMs, 0.99),
              bench::percentile(lateMs, 1.0));
  return 0;
}

#include "automation_bus.moc"
