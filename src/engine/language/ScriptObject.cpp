/*
 * Builds and runs instances of script classes. make puts the object and its Variant fields in one
 * block, and the constructor fills in field arrays and registers the object with the runtime's
 * cycle collector. invoke either reads and writes a field directly or runs the member's procedure
 * as a nested call on the runtime's fiber. ProcedureRef does the same for a single procedure.
 */
#include "engine/language/ScriptObject.h"

#include <memory>

#include "dispatch/SafeArray.h"
#include "engine/language/Execution.h"

namespace tarvix::script {

ScriptObject* ScriptObject::make(Runtime& runtime, const ScriptClass& cls) {
  // The fields sit right after the object in the same block and are reached through fieldData() at
  // this + 1; a class with no fields allocates only sizeof(ScriptObject).
  void* memory = ::operator new(sizeof(ScriptObject) + static_cast<std::size_t>(cls.fieldNames.size()) * sizeof(Variant));
  try {
    return ::new (memory) ScriptObject(runtime, cls);
  } catch (...) {
    ::operator delete(memory);
    throw;
  }
}

ScriptObject::ScriptObject(Runtime& runtime, const ScriptClass& cls)
    : runtime_(&runtime), cls_(cls), fieldCount_(static_cast<std::size_t>(cls.fieldNames.size())) {
  std::uninitialized_default_construct_n(fieldData(), fieldCount_);
  try {
    for (const ScriptClass::FieldArray& fa : cls.fieldArrays) {
      std::vector<SafeArray::Bound> bounds;
      for (std::int32_t upper : fa.upperBounds) bounds.push_back(SafeArray::Bound::upTo(upper));
      fieldData()[fa.field] = Variant(new SafeArray(VarType::Variant, std::move(bounds)));
    }
  } catch (...) {
    // The destructor never runs for a constructor that throws, so the fields built above are
    // destroyed here by hand.
    std::destroy_n(fieldData(), fieldCount_);
    throw;
  }
  // Registered last, so an object whose construction failed is never tracked.
  runtime.cycles.track(this);
}

ScriptObject::~ScriptObject() {
  runtime_->cycles.untrack(this);
  std::destroy_n(fieldData(), fieldCount_);
}

int ScriptObject::memberId(QStringView name) const {
  const int id = cls_.memberIdOf(name);
  if (id <= 0) return DispId::Unknown;
  if (name.isEmpty()) return DispId::Value;
  return cls_.members[id - 1].isPublic ? id : DispId::Unknown;
}

Variant ScriptObject::invoke(int id, CallKind kind, std::span<Variant> args) {
  if (id == DispId::Value) id = cls_.defaultMember;
  if (id <= 0 || id > static_cast<int>(cls_.members.size())) raiseError(ErrorNumber::ObjectDoesNotSupport);
  const ScriptClass::Member& m = cls_.members[id - 1];
  if (m.field >= 0) {
    Variant& field = fieldData()[m.field];
    if (kind == CallKind::PropertyLet || kind == CallKind::PropertySet) {
      if (args.size() != 1) raiseError(ErrorNumber::WrongArgumentCount);
      Variant value = args[0].deref();
      // A Let stores value.resolved() in place of an object, while a Set stores the reference as
      // passed.
      if (kind == CallKind::PropertyLet && value.isObject()) value = value.resolved();
      field = std::move(value);
      return {};
    }
    if (args.empty()) return field;
    // obj.field(i, j) on an array field reads one element, with each index converted by toLong;
    // any other field hands the arguments to fieldDefault.
    if (!field.isArray()) return fieldDefault(field, kind, args);
    std::vector<std::int32_t> indices;
    for (const Variant& a : args) indices.push_back(a.deref().toLong());
    return field.rawArray().at(indices);
  }
  int proc = m.get;
  // Let falls back to the Set procedure and Set falls back to the Let one, so a property with only
  // one of them serves both kinds of assignment.
  if (kind == CallKind::PropertyLet) proc = m.let >= 0 ? m.let : m.set;
  else if (kind == CallKind::PropertySet) proc = m.set >= 0 ? m.set : m.let;
  if (proc < 0) raiseError(ErrorNumber::ObjectDoesNotSupport);
  // Holds a reference so the object outlives the call even if the procedure drops the last other
  // one.
  Ref<ScriptObject> keep(this);
  return runtime_->fiber().callNested(proc, this, args);
}

void ScriptObject::terminate() {
  if (!terminated_ && cls_.terminate >= 0) runtime_->fiber().callNested(cls_.terminate, this, {});
}

void ScriptObject::terminateOnce() {
  if (terminated_) return;
  Ref<ScriptObject> keep(this);
  try {
    terminate();
  } catch (const AutomationError&) {
  }
  // Set even when Class_Terminate raised an AutomationError, so terminate() skips it from then on.
  terminated_ = true;
}

void ScriptObject::dropFields() {
  DeferredReleases deferred;
  // Moves every field into a local vector that is destroyed at the closing brace, before deferred,
  // which was declared earlier.
  std::vector<Variant> dropped(std::make_move_iterator(fieldData()), std::make_move_iterator(fieldData() + fieldCount_));
}

Variant fieldDefault(const Variant& field, CallKind kind, std::span<Variant> args) {
  if (!field.isObject()) raiseError(ErrorNumber::ObjectDoesNotSupport);
  ObjectRef inner(field.rawObject());
  if (!inner) raiseError(ErrorNumber::ObjectVariableNotSet);
  return inner->invoke(DispId::Value, kind, args);
}

int ProcedureRef::memberId(QStringView name) const { return name.isEmpty() ? DispId::Value : DispId::Unknown; }

Variant ProcedureRef::invoke(int id, CallKind, std::span<Variant> args) {
  if (id != DispId::Value) raiseError(ErrorNumber::ObjectDoesNotSupport);
  return runtime_->fiber().callNested(proc_, nullptr, args);
}

}  // namespace tarvix::script
