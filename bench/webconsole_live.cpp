// The web console under load: 50 pages watch Vars slots 1..200 while 20
// scripts write those slots 1,000 times a second in total. Measures
//   - write-to-message lateness: from a slot write to the page receiving the
//     update that carries that value (median and 99th percentile; goals
//     under 50 ms and 250 ms),
//   - the main event loop's lateness, first with the scripts alone, then
//     with the console and its pages (99th percentile; goal under 50 ms),
//   - the program's resident memory every 10 s of the run (goal: flat).
// The pages live in a thread of their own, as a browser would elsewhere.
//
//   scripts/bench.sh webconsole_live [SECONDS]   (default 60; the goal run is 600)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <array>
#include <cstdio>
#include <mutex>
#include <vector>

#include "automation/web/WebConsole.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/VarsStore.h"
#include "mainwindow/windows/frmMain.h"
#include "project/Project.h"
#include "support/EngineBench.h"

namespace {

using namespace tarvix;
using bench::percentile;

constexpr int kSlots = 200;
constexpr int kScripts = 20;
constexpr int kPages = 50;
constexpr int kRemembered = 512;  // writes remembered per slot

// When each recent value of a slot was written, for the pages to look up.
class WriteTimes {
 public:
  WriteTimes() { clock_.start(); }
  qint64 now() const { return clock_.nsecsElapsed(); }
  void written(int slot, qint64 value) {
    const std::lock_guard lock(mutex_);
    Slot& entry = slots_[static_cast<std::size_t>(slot)];
    entry.values[entry.next] = {value, now()};
    entry.next = (entry.next + 1) % kRemembered;
  }
  // Nanoseconds since the write of that value, or -1 when it is not known.
  qint64 since(int slot, qint64 value) const {
    const std::lock_guard lock(mutex_);
    for (const auto& [written, at] : slots_[static_cast<std::size_t>(slot)].values) {
      if (written == value && at > 0) return now() - at;
    }
    return -1;
  }

 private:
  struct Slot {
    std::array<std::pair<qint64, qint64>, kRemembered> values{};
    int next = 0;
  };
  QElapsedTimer clock_;
  mutable std::mutex mutex_;
  std::array<Slot, kSlots + 1> slots_;
};

QByteArray signIn(quint16 port, const QByteArray& token) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  socket.waitForConnected();
  socket.write("GET /?token=" + token + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
  QByteArray answer;
  while (socket.waitForReadyRead(5000)) answer += socket.readAll();
  const qsizetype start = answer.indexOf("tarvix_session=") + 15;
  return answer.mid(start, answer.indexOf(';', start) - start);
}

// How late values arrived, in 0.1 ms steps up to 5 s: a fixed amount of
// memory, so the run's memory figures are the program's own.
class Lateness {
 public:
  void add(double ms) {
    ++counts_[std::min(counts_.size() - 1, static_cast<std::size_t>(ms * 10))];
    ++total_;
  }
  long long total() const { return total_; }
  double percentile(double p) const {
    const auto wanted = static_cast<long long>(p * static_cast<double>(total_ - 1));
    long long seen = 0;
    for (std::size_t bin = 0; bin < counts_.size(); ++bin) {
      seen += counts_[bin];
      if (seen > wanted) return static_cast<double>(bin) / 10;
    }
    return static_cast<double>(counts_.size()) / 10;
  }

 private:
  std::array<long long, 50000> counts_{};
  long long total_ = 0;
};

// The pages, in their own thread: each watches the slots and notes how late
// each value arrives.
class Pages : public QObject {
 public:
  Pages(quint16 port, QByteArray session, const WriteTimes& times) : port_(port), session_(std::move(session)), times_(times) {}

  void open() {
    for (int i = 0; i < kPages; ++i) {
      auto* socket = new QWebSocket(QStringLiteral("http://127.0.0.1:%1").arg(port_), QWebSocketProtocol::VersionLatest, this);
      connect(socket, &QWebSocket::connected, socket,
              [socket] { socket->sendTextMessage(QStringLiteral(R"({"type":"vars","from":1,"to":%1})").arg(kSlots)); });
      connect(socket, &QWebSocket::textMessageReceived, this, &Pages::received);
      QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port_)));
      request.setRawHeader("Cookie", "tarvix_session=" + session_);
      socket->open(request);
    }
  }

  Lateness lateness() {
    const std::lock_guard lock(mutex_);
    return lateness_;
  }
  long long messages() const { return messages_; }

 private:
  void received(const QString& message) {
    ++messages_;
    const QJsonArray values = QJsonDocument::fromJson(message.toUtf8()).object().value(QStringLiteral("vars")).toArray();
    for (const QJsonValue& item : values) {
      const QJsonArray slot = item.toArray();
      const qint64 since = times_.since(slot.at(0).toInt(), slot.at(2).toString().toLongLong());
      const std::lock_guard lock(mutex_);
      if (since >= 0) lateness_.add(static_cast<double>(since) / 1e6);
    }
  }

  quint16 port_;
  QByteArray session_;
  const WriteTimes& times_;
  std::mutex mutex_;
  Lateness lateness_;
  std::atomic<long long> messages_{0};
};

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

void writeScripts(QTemporaryDir& folder, Project& project) {
  for (int script = 0; script < kScripts; ++script) {
    const int first = script * (kSlots / kScripts) + 1;
    const QString path = folder.filePath(QStringLiteral("writer%1.vbs").arg(script));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // 10 slots, one write every 20 ms: 50 writes a second per script.
    file.write(QStringLiteral("Sub Main()\r\n  Dim k, i\r\n  k = %1\r\n  Do\r\n    For i = %2 To %3\r\n"
                              "      k = k + 1\r\n      Vars(i).Value = k\r\n      Ext.Delay 20\r\n    Next\r\n  Loop\r\n"
                              "End Sub\r\n")
                   .arg(script * 100000000)
                   .arg(first)
                   .arg(first + kSlots / kScripts - 1)
                   .toUtf8());
    file.close();
    project.AddIxoScript(path, QStringLiteral("Main"), true, false, false, {});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
  auto ownStore = std::make_shared<engine::VarsStore>(QString(), 2000, 1000);
  Ref<engine::EngineRoot> root(new engine::EngineRoot(ownStore));
  frmMain window(*root->defaultContext());
  // The scripts write the store of the project's own engine root.
  const std::shared_ptr<engine::VarsStore> store = window.project().engineRoot().store();
  WriteTimes times;
  long long writes = 0;
  QObject::connect(store.get(), &engine::VarsStore::valueWritten, [&](int index) {
    if (index > kSlots) return;
    ++writes;
    times.written(index, store->value(index).toLong());
  });
  writeScripts(folder, window.project());
  for (const auto& [number, script] : window.project().scripts().instances()) script->startScript(1);

  const std::vector<double> alone = bench::eventLoopLatenessMs(10);

  web::WebConsoleConfig config;
  config.port = 0;
  config.tokenPath = folder.filePath(QStringLiteral("web-console.token"));
  web::WebConsole console(window, config);
  if (!console.start()) {
    std::fprintf(stderr, "the console did not start: %s\n", qPrintable(console.errorText()));
    return 1;
  }
  QFile tokenFile(config.tokenPath);
  tokenFile.open(QIODevice::ReadOnly);
  QThread pagesThread;
  pagesThread.start();
  QByteArray session;
  std::unique_ptr<Pages> pages;
  {
    // The sign-in waits for the main loop's answer, so it runs in a thread.
    QThread signInThread;
    QObject worker;
    worker.moveToThread(&signInThread);
    const QByteArray tokenText = tokenFile.readAll().trimmed();
    QObject::connect(&signInThread, &QThread::started, &worker, [&] {
      session = signIn(console.port(), tokenText);
      signInThread.quit();
    });
    signInThread.start();
    while (!signInThread.wait(1)) QCoreApplication::processEvents();
  }
  pages = std::make_unique<Pages>(console.port(), session, times);
  pages->moveToThread(&pagesThread);
  QMetaObject::invokeMethod(pages.get(), [&] { pages->open(); });

  std::printf("memory (VmRSS) every 10 s:");
  QTimer memory;
  QObject::connect(&memory, &QTimer::timeout, [] {
    std::printf(" %ld", residentKiB() / 1024);
    std::fflush(stdout);
  });
  memory.start(10000);
  std::printf(" %ld", residentKiB() / 1024);
  const std::vector<double> loaded = bench::eventLoopLatenessMs(seconds);
  std::printf(" MiB\n");
  const long long loadedWrites = writes;
  const Lateness late = pages->lateness();
  std::printf("pages connected: %d of %d; slot writes %.0f/s over the whole run; messages to pages %.0f/s\n", console.liveClients(), kPages,
              static_cast<double>(loadedWrites) / (seconds + 10), static_cast<double>(pages->messages()) / seconds);
  std::printf("event loop lateness, scripts alone:        median %.2f ms, p99 %.2f ms, max %.2f ms\n",
              percentile(alone, 0.5), percentile(alone, 0.99), percentile(alone, 1.0));
  std::printf("event loop lateness, with console + pages: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
              percentile(loaded, 0.5), percentile(loaded, 0.99), percentile(loaded, 1.0));
  if (late.total() > 0)
    std::printf("write-to-message lateness (%lld values): median %.1f ms, p99 %.1f ms, max %.1f ms\n", late.total(),
                late.percentile(0.5), late.percentile(0.99), late.percentile(1.0));
  for (const auto& [number, script] : window.project().scripts().instances()) script->stopScript(1);
  QMetaObject::invokeMethod(pages.get(), [&] { pages.reset(); }, Qt::BlockingQueuedConnection);
  pagesThread.quit();
  pagesThread.wait();
  return 0;
}
