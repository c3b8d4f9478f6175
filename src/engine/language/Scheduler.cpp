/*
 * Drives fibers in rounds from a single-shot timer: each timeout runs one round, then plan() picks
 * the next timeout. runRound() walks a snapshot of the entries starting at cursor_, gives each
 * runnable fiber a budget scaled by its weight, and may stop early once the round limit is used.
 * cursor_ then points at the fiber after the last one that ran, so the next round starts there.
 * plan() restarts the timer at zero while any fiber is runnable; otherwise it waits for the
 * earliest Delayed wake time, or does nothing if no fiber is Delayed.
 */
#include "engine/language/Scheduler.h"

#include <algorithm>
#include <limits>

#include "base/Clock.h"

namespace tarvix::script {

Scheduler::Scheduler(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    runRound();
    plan();
  });
}

void Scheduler::add(Execution* fiber, int weight, SliceObserver onSliceEnded) {
  // Removing first keeps one entry per fiber, so adding a fiber again replaces its weight and
  // observer.
  remove(fiber);
  fibers_.push_back(std::make_shared<Entry>(Entry{fiber, std::max(1, weight), std::move(onSliceEnded)}));
  wake();
}

void Scheduler::remove(Execution* fiber) {
  std::erase_if(fibers_, [&](const std::shared_ptr<Entry>& e) {
    if (e->fiber != fiber) return false;
    e->removed = true;
    return true;
  });
}

void Scheduler::setWeight(Execution* fiber, int weight) {
  for (const auto& e : fibers_)
    if (e->fiber == fiber) e->weight = std::max(1, weight);
}

void Scheduler::setBaseSlice(long long milliseconds, long long statements) {
  sliceMs_ = milliseconds;
  sliceStatements_ = statements;
}

void Scheduler::wake() { timer_.start(0); }

int Scheduler::runRound() {
  int ran = 0;
  // A copy: a slice may add or remove fibers (through host calls); a removed
  // entry is marked, so it neither runs nor hears about a slice afterwards.
  const std::vector<std::shared_ptr<Entry>> round = fibers_;
  if (round.empty()) return 0;
  const long long started = tarvix::clock().monotonicMs();
  // The modulo keeps the start in range after fibers were removed, e.g. cursor_ 5 with 3 entries
  // starts at index 2.
  const std::size_t first = cursor_ % round.size();
  for (std::size_t n = 0; n < round.size(); ++n) {
    const Entry& e = *round[(first + n) % round.size()];
    if (e.removed || !e.fiber->isRunnable()) continue;
    SliceBudget budget;
    // The base is scaled by weight: 10 ms with weight 3 gives 30 ms; a negative base gives -1.
    budget.milliseconds = sliceMs_ >= 0 ? sliceMs_ * e.weight : -1;
    budget.statements = sliceStatements_ > 0 ? sliceStatements_ * e.weight : 0;
    const FiberState state = e.fiber->runSlice(budget);
    ++ran;
    // With 4 entries and first = 2, if the limit stops the round after index 2 ran, cursor_
    // becomes 3 and the next round starts there.
    cursor_ = first + n + 1;
    if (!e.removed && e.onSliceEnded) e.onSliceEnded(state);
    if (roundLimitMs_ >= 0 && tarvix::clock().monotonicMs() - started >= roundLimitMs_) break;
  }
  return ran;
}

void Scheduler::plan() {
  long long earliest = std::numeric_limits<long long>::max();
  for (const auto& e : fibers_) {
    if (e->fiber->isRunnable()) {
      timer_.start(0);
      return;
    }
    if (e->fiber->state() == FiberState::Delayed) earliest = std::min(earliest, e->fiber->wakeAtMs());
  }
  if (earliest == std::numeric_limits<long long>::max()) return;
  const long long wait = std::max(0LL, earliest - tarvix::clock().monotonicMs());
  // Capping the wait at 60000 ms keeps the cast to int in range; the timer then simply fires and
  // plans again.
  timer_.start(static_cast<int>(std::min<long long>(wait, 60000)));
}

}  // namespace tarvix::script
