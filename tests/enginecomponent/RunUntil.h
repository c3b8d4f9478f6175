#pragma once

#include <QCoreApplication>
#include <functional>

#include "engine/instance/EngineScheduler.h"
#include "engine/language/Scheduler.h"

namespace tarvix::engine {

// Scripts run on the engine's scheduler; tests drive its rounds directly so
// that nothing depends on timing. True once done() holds.
inline bool runUntil(const std::function<bool()>& done, int rounds = 2000) {
  for (int i = 0; i < rounds; ++i) {
    if (done()) return true;
    engineScheduler().runRound();
    QCoreApplication::processEvents();
  }
  return done();
}

}  // namespace tarvix::engine
