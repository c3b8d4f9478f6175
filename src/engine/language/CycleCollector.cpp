#include "engine/language/CycleCollector.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "dispatch/SafeArray.h"
#include "engine/language/ScriptObject.h"

namespace tarvix::script {
namespace {

// The script objects one object holds directly, or through arrays and
// collections that only it holds. Values shared with other holders stay
// opaque: what they contain counts as held from outside, which keeps the
// search on the safe side (a live object is never taken for garbage).
template <class Fn>
void forEachHeldObject(ScriptObject& object, Fn&& fn) {
  std::vector<const Variant*> pending;
  for (const Variant& v : object.fields()) pending.push_back(&v);
  while (!pending.empty()) {
    const Variant& v = *pending.back();
    pending.pop_back();
    if (v.isArray()) {
      if (v.rawArray().refCount() != 1) continue;
      for (const Variant& e : v.rawArray().data()) pending.push_back(&e);
    } else if (v.isObject() && v.rawObject()) {
      DispatchObject* held = v.rawObject();
      if (ScriptObject* s = asScriptObject(held)) fn(s);
      else if (held->refCount() == 1) held->forEachHeldValue([&](const Variant& e) { pending.push_back(&e); });
    }
  }
}

// The tracked objects that nothing outside the tracked set holds, directly
// or through another object that is held from outside; the collector's own
// references (one for each object in ownRefs) do not count.
std::vector<ScriptObject*> unreachable(const std::unordered_set<ScriptObject*>& objects,
                                       const std::unordered_set<ScriptObject*>& ownRefs = {}) {
  // Objects already released (waiting in the release queue) are left out:
  // what they hold counts as held from outside.
  std::unordered_map<ScriptObject*, int> outside;
  outside.reserve(objects.size());
  for (ScriptObject* o : objects)
    if (o->refCount() > 0) outside[o] = o->refCount() - static_cast<int>(ownRefs.count(o));
  for (const auto& entry : outside)
    forEachHeldObject(*entry.first, [&](ScriptObject* held) {
      if (auto it = outside.find(held); it != outside.end()) --it->second;
    });
  std::vector<ScriptObject*> reached;
  for (const auto& [o, refs] : outside)
    if (refs > 0) reached.push_back(o);
  std::unordered_set<ScriptObject*> live(reached.begin(), reached.end());
  while (!reached.empty()) {
    ScriptObject* o = reached.back();
    reached.pop_back();
    forEachHeldObject(*o, [&](ScriptObject* held) {
      if (live.insert(held).second) reached.push_back(held);
    });
  }
  std::vector<ScriptObject*> garbage;
  for (const auto& [o, refs] : outside)
    if (!live.count(o)) garbage.push_back(o);
  return garbage;
}

}  // namespace

void CycleCollector::collectWhenDue() {
  if (objects_.size() < dueAt_) return;
  collect();
  dueAt_ = std::max(kFirstCollection, objects_.size() * 2);
}

void CycleCollector::collect() {
  if (collecting_) return;
  collecting_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{collecting_};
  const std::vector<ScriptObject*> found = unreachable(objects_);
  if (found.empty()) return;
  std::vector<Ref<ScriptObject>> held(found.begin(), found.end());
  for (const Ref<ScriptObject>& o : held) o->terminateOnce();
  // A Class_Terminate may have stored its object (or one it reaches)
  // somewhere live: only what is still unreachable loses its fields.
  const std::vector<ScriptObject*> still = unreachable(objects_, {found.begin(), found.end()});
  const std::unordered_set<ScriptObject*> garbage(still.begin(), still.end());
  DeferredReleases deferred;
  for (const Ref<ScriptObject>& o : held)
    if (garbage.count(o.get())) o->dropFields();
}

}  // namespace tarvix::script
