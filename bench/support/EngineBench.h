#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/context/EngineRoot.h"
#include "engine/store/VarsStore.h"

namespace tarvix::bench {

// The value at fraction p (0 .. 1) of the sorted values.
inline double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// Runs the event loop for the given seconds with a timer due every 10 ms and
// gives how late each shot came, in milliseconds.
inline std::vector<double> eventLoopLatenessMs(int seconds) {
  constexpr int kPeriodMs = 10;
  std::vector<double> lateMs;
  QElapsedTimer clock;
  clock.start();
  qint64 due = kPeriodMs;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    lateMs.push_back(std::max(0.0, static_cast<double>(now) / 1e6 - static_cast<double>(due)));
    if (now / 1000000 >= seconds * 1000) {
      QApplication::quit();
      return;
    }
    due = now / 1000000 + kPeriodMs;
    timer.start(kPeriodMs);
  });
  timer.start(kPeriodMs);
  QApplication::exec();
  return lateMs;
}

// Runs `measure` in a Qt application (offscreen unless QT_QPA_PLATFORM says
// otherwise) on an engine root with its own Vars store, which keeps nothing
// on disk.
inline int runOnEngineRoot(int argc, char** argv, const std::function<void(engine::EngineRoot&)>& measure) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  auto store = std::make_shared<engine::VarsStore>(QString(), 2000, 1000);
  Ref<engine::EngineRoot> root(new engine::EngineRoot(store));
  measure(*root);
  return 0;
}

}  // namespace tarvix::bench
