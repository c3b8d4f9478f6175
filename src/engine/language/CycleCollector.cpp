#include "engine/language/CycleCollector.h"

#include <vector>

#include "dispatch/SafeArray.h"
#include "engine/language/ScriptObject.h"

namespace tarvix::script {
namespace {

using Mark = CollectorEntry::Mark;

// The script objects one object holds directly, or through arrays and
// collections that only it holds. Values shared with other holders stay
// opaque: what they contain counts as held from outside, which keeps the
// search on the safe side (a live object is never taken for garbage).
// pending is the caller's work list, empty between calls (one allocation for
// a whole collection, not one per object).
template <class Fn>
void forEachHeldObject(ScriptObject& object, std::vector<const Variant*>& pending, Fn&& fn) {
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

// The tracked objects (the list from first) that nothing outside the tracked
// set holds, directly or through another object that is held from outside;
// the collector's own references (one for each object in ownRefs) do not
// count. The marks live in the objects and are cleared again before this
// returns, so no collection ever sees another's marks.
std::vector<ScriptObject*> unreachable(ScriptObject* first, const std::vector<ScriptObject*>& ownRefs = {}) {
  // Objects already released (waiting in the release queue) are left out:
  // what they hold counts as held from outside.
  std::vector<const Variant*> pending;
  std::vector<ScriptObject*> candidates;
  for (ScriptObject* o = first; o; o = o->collectorEntry().next) {
    if (o->refCount() <= 0) continue;
    o->collectorEntry().mark = Mark::Candidate;
    o->collectorEntry().outsideRefs = o->refCount();
    candidates.push_back(o);
  }
  for (ScriptObject* o : ownRefs)
    if (o->collectorEntry().mark == Mark::Candidate) --o->collectorEntry().outsideRefs;
  for (ScriptObject* o : candidates)
    forEachHeldObject(*o, pending, [](ScriptObject* held) {
      if (held->collectorEntry().mark == Mark::Candidate) --held->collectorEntry().outsideRefs;
    });
  // Everything reached from an object held from outside lives; objects that
  // are not candidates are marked as they are reached, and cleared below.
  std::vector<ScriptObject*> reached, others;
  for (ScriptObject* o : candidates)
    if (o->collectorEntry().outsideRefs > 0) {
      o->collectorEntry().mark = Mark::Reached;
      reached.push_back(o);
    }
  while (!reached.empty()) {
    ScriptObject* o = reached.back();
    reached.pop_back();
    forEachHeldObject(*o, pending, [&](ScriptObject* held) {
      CollectorEntry& e = held->collectorEntry();
      if (e.mark == Mark::Reached) return;
      if (e.mark == Mark::None) others.push_back(held);
      e.mark = Mark::Reached;
      reached.push_back(held);
    });
  }
  std::vector<ScriptObject*> garbage;
  for (ScriptObject* o : candidates) {
    if (o->collectorEntry().mark == Mark::Candidate) garbage.push_back(o);
    o->collectorEntry().mark = Mark::None;
  }
  for (ScriptObject* o : others) o->collectorEntry().mark = Mark::None;
  return garbage;
}

}  // namespace

void CycleCollector::track(ScriptObject* object) {
  CollectorEntry& e = object->collectorEntry();
  e.prev = last_;
  e.next = nullptr;
  if (last_) last_->collectorEntry().next = object;
  else first_ = object;
  last_ = object;
  ++count_;
}

void CycleCollector::untrack(ScriptObject* object) {
  CollectorEntry& e = object->collectorEntry();
  if (e.prev) e.prev->collectorEntry().next = e.next;
  else first_ = e.next;
  if (e.next) e.next->collectorEntry().prev = e.prev;
  else last_ = e.prev;
  e.prev = e.next = nullptr;
  --count_;
  dueAt_ = std::min(dueAt_, std::max(kFirstCollection, count_ * 2));
}

void CycleCollector::collectNow() {
  collect();
  dueAt_ = std::max(kFirstCollection, count_ * 2);
}

void CycleCollector::collect() {
  if (collecting_) return;
  collecting_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{collecting_};
  const std::vector<ScriptObject*> found = unreachable(first_);
  if (found.empty()) return;
  std::vector<Ref<ScriptObject>> held(found.begin(), found.end());
  for (const Ref<ScriptObject>& o : held) o->terminateOnce();
  // A Class_Terminate may have stored its object (or one it reaches)
  // somewhere live: only what is still unreachable loses its fields.
  const std::vector<ScriptObject*> still = unreachable(first_, found);
  for (ScriptObject* o : still) o->collectorEntry().mark = Mark::Candidate;
  std::vector<ScriptObject*> garbage;
  for (const Ref<ScriptObject>& o : held)
    if (o->collectorEntry().mark == Mark::Candidate) garbage.push_back(o.get());
  for (ScriptObject* o : still) o->collectorEntry().mark = Mark::None;
  DeferredReleases deferred;
  for (ScriptObject* o : garbage) o->dropFields();
}

}  // namespace tarvix::script
