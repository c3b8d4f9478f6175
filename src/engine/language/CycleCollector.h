#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tarvix::script {

class ScriptObject;

// The collector's bookkeeping inside every script object: its place in the
// list of live objects (so that tracking one costs two pointer writes, no
// hashing) and the marks of a collection in progress.
struct CollectorEntry {
  ScriptObject* prev = nullptr;
  ScriptObject* next = nullptr;
  int outsideRefs = 0;  // during a collection: references from outside the tracked set
  enum class Mark : std::uint8_t { None, Candidate, Reached };
  Mark mark = Mark::None;
};

// Reference counting alone never frees script objects that refer to each
// other. The collector keeps track of every live instance of a script's
// classes and, now and then and when the script ends, finds the ones that
// nothing outside their group holds: each runs its Class_Terminate once,
// then loses its fields, which breaks the cycles and frees them.
class CycleCollector {
 public:
  // Objects are kept in the order they were made.
  void track(ScriptObject* object);
  // As objects go, the next collection comes nearer: it is due when the
  // live objects have doubled from their lowest number since the last one.
  void untrack(ScriptObject* object);
  std::size_t trackedCount() const { return count_; }

  // Collects when the number of live objects has doubled, so that a loop
  // building cycles stays within bounds.
  void collectWhenDue() {
    if (count_ >= dueAt_) collectNow();
  }
  void collect();

 private:
  void collectNow();

  ScriptObject* first_ = nullptr;
  ScriptObject* last_ = nullptr;
  std::size_t count_ = 0;
  std::size_t dueAt_ = kFirstCollection;
  bool collecting_ = false;
  static constexpr std::size_t kFirstCollection = 10000;
};

}  // namespace tarvix::script
