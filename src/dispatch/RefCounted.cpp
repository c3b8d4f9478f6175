#include "dispatch/RefCounted.h"

#include <vector>

namespace tarvix {

// Objects waiting to be finished, and the state that decides whether a
// release finishes its object at once.
class ReleaseQueue {
 public:
  static void submit(RefCounted* object) {
    if (deferring_ > 0 || finishing_ >= kMaxNestedFinishers) {
      pending().push_back(object);
      return;
    }
    finishNow(object);
    drain();
  }

  static void beginDeferring() noexcept { ++deferring_; }
  static void endDeferring() {
    if (--deferring_ == 0) drain();
  }

 private:
  // A Class_Terminate that releases an object runs that object's
  // Class_Terminate inside it; past this depth the inner ones wait their
  // turn in the queue instead of growing the stack.
  static constexpr int kMaxNestedFinishers = 16;

  static void finishNow(RefCounted* object) {
    ++finishing_;
    struct Leave {
      ~Leave() { --finishing_; }
    } leave;
    object->finish();
  }

  static void drain() {
    if (draining_) return;
    draining_ = true;
    struct Leave {
      ~Leave() { draining_ = false; }
    } leave;
    while (!pending().empty()) {
      RefCounted* next = pending().back();
      pending().pop_back();
      finishNow(next);
    }
  }

  // Never destroyed: objects in static storage are still released after the
  // thread's own storage is gone, when the process ends.
  static std::vector<RefCounted*>& pending() {
    thread_local auto* list = new std::vector<RefCounted*>;
    return *list;
  }

  static thread_local int deferring_;
  static thread_local int finishing_;
  static thread_local bool draining_;
};

thread_local int ReleaseQueue::deferring_ = 0;
thread_local int ReleaseQueue::finishing_ = 0;
thread_local bool ReleaseQueue::draining_ = false;

void RefCounted::releaseThroughQueue() { ReleaseQueue::submit(this); }

void RefCounted::finish() {
  if (refs_ == 0) destroy();
}

void RefCounted::destroy() {
  DeferredReleases deferred;
  delete this;
}

DeferredReleases::DeferredReleases() noexcept { ReleaseQueue::beginDeferring(); }

DeferredReleases::~DeferredReleases() { ReleaseQueue::endDeferring(); }

}  // namespace tarvix
