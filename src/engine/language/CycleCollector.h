#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_set>

namespace tarvix::script {

class ScriptObject;

// Reference counting alone never frees script objects that refer to each
// other. The collector keeps track of every live instance of a script's
// classes and, now and then and when the script ends, finds the ones that
// nothing outside their group holds: each runs its Class_Terminate once,
// then loses its fields, which breaks the cycles and frees them.
class CycleCollector {
 public:
  void track(ScriptObject* object) { objects_.insert(object); }
  // As objects go, the next collection comes nearer: it is due when the
  // live objects have doubled from their lowest number since the last one.
  void untrack(ScriptObject* object) {
    objects_.erase(object);
    dueAt_ = std::min(dueAt_, std::max(kFirstCollection, objects_.size() * 2));
  }
  std::size_t trackedCount() const { return objects_.size(); }

  // Collects when the number of live objects has doubled, so that a loop
  // building cycles stays within bounds.
  void collectWhenDue();
  void collect();

 private:
  std::unordered_set<ScriptObject*> objects_;
  std::size_t dueAt_ = kFirstCollection;
  bool collecting_ = false;
  static constexpr std::size_t kFirstCollection = 10000;
};

}  // namespace tarvix::script
