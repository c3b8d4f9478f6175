// The MQTT bridge through a local mosquitto broker:
//  - slot writes per second that one bridge turns into messages the broker
//    confirms (QoS 1), writing 1,000 slots round and round;
//  - the lateness from a write in this process to the value arriving in the
//    Vars store of another process (a child running this program with
//    --receive), at 1,000 writes a second: median, 99th percentile, maximum.
//    Goal: median under 5 ms, p99 under 50 ms. Both processes stamp with the
//    system's monotonic clock; the value written is the time of the write;
//  - this process's event-loop lateness (10 ms timer) with the bridge idle
//    and while it publishes 1,000 writes a second.
//
//   scripts/bench.sh mqtt_bridge
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/store/VarsStore.h"
#include "mqtt/MqttBridge.h"
#include "project/MessageLog.h"
#include "support/EngineBench.h"
#include "support/MqttBroker.h"

namespace {

using namespace tarvix;
using bench::percentile;

constexpr int kLatencySlots = 10;
constexpr int kWritesPerSecond = 1000;
// Writes at 1,000 a second for 5 s, so the child expects 5,000 values.
constexpr int kLatencySeconds = 5;

// Both processes read the same monotonic clock, so the child can subtract a value written by this
// process from its own reading.
double monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Maps slots 1..slotCount to the topics bench/{n} with the given direction and QoS, as a single
// mapping.
MqttSettings settingsFor(int port, const char* client, MqttDirection direction, int slotCount, int qos) {
  MqttSettings s;
  s.enabled = true;
  s.host = QStringLiteral("127.0.0.1");
  s.port = port;
  s.clientId = QString::fromLatin1(client);
  s.mappings = {{1, slotCount, QStringLiteral("bench/{n}"), direction, qos, false, MqttPayloadForm::TypeText}};
  return s;
}

// Pumps events until `done` holds or `ms` milliseconds pass. The final check returns true if the
// condition came true at the deadline.
bool runUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Members are built in declaration order, so the store and the log exist before the bridge is
// given them.
struct Side {
  Side(int port, const char* client, MqttDirection direction, int slotCount, int qos)
      : store(std::make_shared<engine::VarsStore>(QString(), 2000, 0)), bridge(store, log) {
    bridge.setSettings(settingsFor(port, client, direction, slotCount, qos));
  }
  std::shared_ptr<engine::VarsStore> store;
  MessageLog log;
  MqttBridge bridge;
};

// The child: takes the values and prints how late each came, in ms.
int receive(int port, int expected) {
  Side side(port, "receiver", MqttDirection::In, kLatencySlots, 0);
  std::vector<double> lateMs;
  // Each arriving value is the writer's clock reading, so the lateness is the current time minus
  // that value. The child quits once it has `expected` values.
  QObject::connect(side.store.get(), &engine::VarsStore::valueWritten, [&](int slot) {
    lateMs.push_back(monotonicMs() - side.store->value(slot).toDouble());
    if (int(lateMs.size()) >= expected) QCoreApplication::quit();
  });
  if (!runUntil([&] { return side.bridge.state() == MqttConnection::State::Connected; }, 10000)) return 1;
  // Tells the parent that the child is connected. The line is flushed so the parent's
  // waitForReadyRead sees it at once.
  std::printf("ready\n");
  std::fflush(stdout);
  // Caps the child's run at 15 s if fewer values arrive.
  QTimer::singleShot((kLatencySeconds + 10) * 1000, &QCoreApplication::quit);
  QCoreApplication::exec();
  if (lateMs.empty()) return 1;
  // Prints one line of four fields, which the parent reads with sscanf.
  std::printf("%zu %.3f %.3f %.3f\n", lateMs.size(), percentile(lateMs, 0.5), percentile(lateMs, 0.99),
              percentile(lateMs, 1.0));
  return 0;
}

void throughput(int port) {
  Side side(port, "writer", MqttDirection::Out, 1000, 1);
  if (!runUntil([&] { return side.bridge.state() == MqttConnection::State::Connected; }, 10000)) return;
  QElapsedTimer clock;
  clock.start();
  long long writes = 0;
  while (clock.elapsed() < 3000) {
    // Cycles through slots 1..1000, writing the running count. A 1 ms event pass after every 1,000
    // writes lets the bridge send.
    for (int i = 0; i < 1000; ++i, ++writes) side.store->setValue(int(writes % 1000) + 1, Variant(double(writes)));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  const double writing = double(clock.nsecsElapsed()) / 1e9;
  // Waits up to 10 s for the queue to drain. `seconds` includes that drain time, so the message
  // rate covers the whole run.
  runUntil([&] { return side.bridge.queuedCount() == 0; }, 10000);
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  std::printf("throughput: %lld slot writes in %.2f s (%.0f writes/s); the broker confirmed %lld messages in %.2f s: "
              "%.0f messages/s (QoS 1, 1,000 slots; writes of a slot not yet sent go out as one message)\n",
              writes, writing, double(writes) / writing, static_cast<long long>(side.bridge.confirmedCount()), seconds,
              double(side.bridge.confirmedCount()) / seconds);
}

void latency(const QString& self, int port) {
  Side side(port, "writer", MqttDirection::Out, kLatencySlots, 0);
  if (!runUntil([&] { return side.bridge.state() == MqttConnection::State::Connected; }, 10000)) return;
  // Measures 3 s with the bridge connected but not writing, as a baseline.
  const std::vector<double> idle = bench::eventLoopLatenessMs(3);
  std::printf("event loop, bridge connected and idle: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
              percentile(idle, 0.5), percentile(idle, 0.99), percentile(idle, 1.0));

  QProcess receiver;
  receiver.start(self, {QStringLiteral("--receive"), QString::number(port),
                        QString::number(kWritesPerSecond * kLatencySeconds)});
  // The first line is the child's "ready". Reading it leaves only the result line for readAll
  // later.
  if (!receiver.waitForReadyRead(15000)) return;
  receiver.readLine();
  QTimer writer;
  // A 1 ms precise timer writes the current clock to slot (written mod 10) + 1. It stops itself
  // after 5,000 writes.
  writer.setTimerType(Qt::PreciseTimer);
  int written = 0;
  QObject::connect(&writer, &QTimer::timeout, [&] {
    if (written >= kWritesPerSecond * kLatencySeconds) return writer.stop();
    side.store->setValue(written++ % kLatencySlots + 1, Variant(monotonicMs()));
  });
  writer.start(1000 / kWritesPerSecond);
  // Runs for 6 s, which covers the 5 s of writing. The writer's timer fires inside this same loop.
  const std::vector<double> busy = bench::eventLoopLatenessMs(kLatencySeconds + 1);
  std::printf("event loop, publishing %d writes/s: median %.2f ms, p99 %.2f ms, max %.2f ms\n", kWritesPerSecond,
              percentile(busy, 0.5), percentile(busy, 0.99), percentile(busy, 1.0));
  receiver.waitForFinished(30000);
  long long count = 0;
  double median = 0, p99 = 0, max = 0;
  // If any of the four fields is missing, the child is reported as having sent nothing.
  if (std::sscanf(receiver.readAll().constData(), "%lld %lf %lf %lf", &count, &median, &p99, &max) == 4) {
    std::printf("write -> other process's slot, %d writes sent, %lld arrived: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                written, count, median, p99, max);
  } else {
    std::printf("the receiving process reported nothing\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps a platform already set in the environment; otherwise it uses offscreen.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  // Child mode, as started by latency(): --receive, the port, and the expected count.
  if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--receive"))
    return receive(arguments.at(2).toInt(), arguments.at(3).toInt());
  test::MqttBroker broker;
  if (!broker.start()) {
    std::fprintf(stderr, "mosquitto did not start: %s\n", qPrintable(broker.error()));
    return 1;
  }
  throughput(broker.port());
  latency(app.applicationFilePath(), broker.port());
  return 0;
}
