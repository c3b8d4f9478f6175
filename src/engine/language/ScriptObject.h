#pragma once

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
  ScriptObject(Runtime& runtime, const ScriptClass& cls);
  ~ScriptObject() override;

  int memberId(QStringView name) const override;
  Variant invoke(int id, CallKind kind, std::span<Variant> args) override;
  QString typeName() const override { return cls_.name; }

  const ScriptClass& scriptClass() const { return cls_; }
  std::vector<Variant>& fields() { return fields_; }
  Runtime& runtime() { return *runtime_; }

  // For the cycle collector: runs Class_Terminate now, and never again for
  // this object; then drops every field.
  void terminateOnce();
  void dropFields();

 protected:
  void terminate() override;

 private:
  Ref<Runtime> runtime_;
  const ScriptClass& cls_;
  std::vector<Variant> fields_;
  bool terminated_ = false;
};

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
