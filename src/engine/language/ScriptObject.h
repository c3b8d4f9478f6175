#pragma once

#include <span>
#include <typeinfo>
#include <vector>

#include "dispatch/DispatchObject.h"
#include "engine/language/Program.h"
#include "engine/language/Runtime.h"

namespace tarvix::script {

// An instance of a script class (New ClassName). Inside the VM its members
// run as frames of the fiber; called from outside (a host object, a
// Dictionary, For Each) they run to completion on the fiber's stack.
class ScriptObject final : public DispatchObject {
 public:
  // A new instance: the object and its fields are one allocation.
  static ScriptObject* make(Runtime& runtime, const ScriptClass& cls);
  static void operator delete(void* p) { ::operator delete(p); }
  ~ScriptObject() override;

  int memberId(QStringView name) const override;
  Variant invoke(int id, CallKind kind, std::span<Variant> args) override;
  QString typeName() const override { return cls_.name; }

  const ScriptClass& scriptClass() const { return cls_; }
  std::span<Variant> fields() { return {fieldData(), fieldCount_}; }
  Runtime& runtime() { return *runtime_; }
  CollectorEntry& collectorEntry() { return collector_; }

  // For the cycle collector: runs Class_Terminate now, and never again for
  // this object; then drops every field.
  void terminateOnce();
  void dropFields();

 protected:
  void terminate() override;

 private:
  ScriptObject(Runtime& runtime, const ScriptClass& cls);
  Variant* fieldData() { return reinterpret_cast<Variant*>(this + 1); }

  Ref<Runtime> runtime_;
  const ScriptClass& cls_;
  CollectorEntry collector_;
  std::size_t fieldCount_;
  bool terminated_ = false;
};
static_assert(sizeof(ScriptObject) % alignof(Variant) == 0, "the fields follow the object");

// Whether an object is a script class instance, without RTTI cost in the VM.
// The type_info objects are compared by address: the program links
// statically, so ScriptObject has one, and comparing the names would cost a
// strcmp for every host object a script calls.
inline ScriptObject* asScriptObject(DispatchObject* object) {
  return &typeid(*object) == &typeid(ScriptObject) ? static_cast<ScriptObject*>(object) : nullptr;
}

// What GetRef returns: calling its default member calls the procedure.
class ProcedureRef final : public DispatchObject {
 public:
  ProcedureRef(Runtime& runtime, int proc) : runtime_(&runtime), proc_(proc) {}
  int memberId(QStringView name) const override;
  Variant invoke(int id, CallKind kind, std::span<Variant> args) override;
  QString typeName() const override { return QStringLiteral("Object"); }

 private:
  Ref<Runtime> runtime_;
  int proc_;
};

// obj.field(args) on a field that is not an array: a field holding an object
// passes the arguments to its default member; any other value takes none.
Variant fieldDefault(const Variant& field, CallKind kind, std::span<Variant> args);

}  // namespace tarvix::script
