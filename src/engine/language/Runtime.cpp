#include "engine/language/Runtime.h"

#include "engine/language/Breakpoints.h"
#include "engine/language/ErrObject.h"
#include "engine/language/Execution.h"
#include "engine/language/ScriptObject.h"

namespace tarvix::script {

Runtime::Runtime() : err_(new ErrObject), fiber_(std::make_unique<Execution>(*this)) {}

Runtime::~Runtime() { shutdown(); }

void Runtime::applyBreakpoints() {
  if (breakpoints) breakpoints->applyTo(program, sourceProcCount);
}

DispatchObject* Runtime::errObject() { return err_.get(); }

void Runtime::shutdown() {
  fiber_->abort();
  // Script values go first, then the cycles left among the script's objects,
  // while the host's objects (and Ext), which a Class_Terminate may still
  // use, stay; then the rest, newest first.
  Globals& globals = program.globals;
  const auto hostObject = [](const Variant& v) {
    return v.isObject() && v.rawObject() && !asScriptObject(v.rawObject());
  };
  for (int i = globals.variableCount() - 1; i >= 0; --i)
    if (!hostObject(globals.slot(i))) globals.slot(i) = Variant();
  cycles.collect();
  for (int i = globals.variableCount() - 1; i >= 0; --i) globals.slot(i) = Variant();
  cycles.collect();
}

}  // namespace tarvix::script
