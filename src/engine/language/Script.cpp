/*
 * Holds a script's modules and host objects and builds a fresh Runtime for each compile.
 * newRuntime() shuts down the old runtime and detaches Ext, then creates a new Runtime and
 * ExtObject that share the Script's output callback and breakpoints. compile() puts Ext and the
 * host objects into globals first, parses every module, compiles them, counts the procedures and
 * marks the breakpoints. On any failure it records compileError_ and leaves an empty runtime.
 * Editing modules clears compiled_; host objects added after a compile go straight into the live
 * globals.
 */
#include "engine/language/Script.h"

#include "engine/language/Compiler.h"
#include "engine/language/ExtObject.h"
#include "engine/language/Parser.h"
#include "engine/language/Runtime.h"

namespace tarvix::script {

Script::Script() { newRuntime(); }

// Globals are released while Ext still works, so Class_Terminate may print.
Script::~Script() {
  runtime_->shutdown();
  ext_->detach();
}

void Script::newRuntime() {
  // On the first call, from the constructor, there is no runtime yet to shut down.
  if (runtime_) {
    runtime_->shutdown();
    ext_->detach();
  }
  runtime_ = Ref<Runtime>(new Runtime);
  runtime_->output = output_;
  runtime_->breakpoints = breakpoints_;
  ext_ = Ref<ExtObject>(new ExtObject(*runtime_));
  compiled_ = false;
}

int Script::addModule(const QString& name, const QString& source) {
  modules_.push_back({name, source});
  compiled_ = false;
  return static_cast<int>(modules_.size()) - 1;
}

void Script::setModule(int index, const QString& name, const QString& source) {
  if (index < 0) return;
  // An index past the end grows the list with empty modules; a negative index is ignored.
  if (index >= moduleCount()) modules_.resize(index + 1);
  modules_[index] = {name, source};
  compiled_ = false;
}

void Script::clearModules() {
  modules_.clear();
  compiled_ = false;
}

QString Script::moduleName(int index) const {
  return index >= 0 && index < moduleCount() ? modules_[index].name : QString();
}

void Script::addObject(const QString& name, DispatchObject* object) {
  for (auto& [existing, ref] : objects_) {
    // Names match without regard to case; after a compile, the new object is written into the slot
    // only when the name is a global variable.
    if (existing.compare(name, Qt::CaseInsensitive) == 0) {
      ref = ObjectRef(object);
      if (compiled_) {
        if (const Globals::Entry* g = runtime_->program.globals.find(name);
            g && g->kind == Globals::Entry::Kind::Variable)
          runtime_->program.globals.slot(g->index) = Variant(object);
      }
      return;
    }
  }
  objects_.emplace_back(name, ObjectRef(object));
  if (compiled_) {
    // A name first added after a compile gets a new global variable, without compiling again.
    const int slot = runtime_->program.globals.addVariable(name);
    runtime_->program.globals.slot(slot) = Variant(object);
  }
}

// Only the list is cleared; globals already holding these objects keep them until the next
// compile.
void Script::removeObjects() { objects_.clear(); }

void Script::setOutput(std::function<void(const QString&)> output) {
  output_ = std::move(output);
  runtime_->output = output_;
}

bool Script::compile() {
  // Replacing the program under a running fiber would pull its code away.
  if (runtime_->fiber().isBusy()) {
    compileError_ = ScriptError();
    compileError_.number = ErrorNumber::InvalidProcedureCall;
    compileError_.description = standardErrorText(compileError_.number);
    return false;
  }
  // The old runtime is dropped even if this compile then fails.
  newRuntime();
  compileError_ = ScriptError();
  Globals& globals = runtime_->program.globals;
  globals.slot(globals.addVariable(QStringLiteral("Ext"))) = Variant(static_cast<DispatchObject*>(ext_.get()));
  for (const auto& [name, object] : objects_) globals.slot(globals.addVariable(name)) = Variant(object.get());
  std::vector<ast::Module> parsed;
  try {
    for (int i = 0; i < moduleCount(); ++i) {
      try {
        parsed.push_back(parseModule(modules_[i].source));
      } catch (CompileError& e) {
        // The module index is added before rethrowing, so the error points at module i.
        e.error.module = i;
        throw;
      }
    }
    Compiler(runtime_->program).compileScript(parsed);
    // Taken before any Execute text can add procedures, which separates module procedures from
    // snippet ones.
    runtime_->sourceProcCount = runtime_->program.procs.size();
    breakpoints_->resetHits();
    runtime_->applyBreakpoints();
  } catch (const CompileError& e) {
    compileError_ = e.error;
    // A fresh runtime throws away the partly built program; compiled_ stays false.
    newRuntime();
    return false;
  } catch (const AutomationError& e) {
    compileError_.number = e.number();
    compileError_.description = e.description();
    newRuntime();
    return false;
  }
  compiled_ = true;
  return true;
}

QStringList Script::procedureNames() const {
  QStringList names;
  // Only Subs and Functions without an owner are listed.
  for (const auto& proc : runtime_->program.procs)
    if (!proc->owner && (proc->kind == CompiledProc::Kind::Sub || proc->kind == CompiledProc::Kind::Function))
      names << proc->name;
  return names;
}

bool Script::hasProcedure(const QString& name) const {
  const Globals::Entry* g = runtime_->program.globals.find(name);
  return g && g->kind == Globals::Entry::Kind::Procedure;
}

Execution& Script::fiber() { return runtime_->fiber(); }

void Script::setBreakpoint(int module, int line, const Breakpoint& breakpoint) {
  breakpoints_->set(module, line, breakpoint);
  runtime_->applyBreakpoints();
}

void Script::clearBreakpoint(int module, int line) {
  breakpoints_->clear(module, line);
  runtime_->applyBreakpoints();
}

void Script::clearBreakpoints() {
  breakpoints_->clearAll();
  runtime_->applyBreakpoints();
}

void Script::runToLine(int module, int line) {
  // A temporary breakpoint is added only where none exists, so an existing breakpoint is not
  // replaced.
  if (!breakpoints_->find(module, line)) {
    Breakpoint once;
    once.temporary = true;
    setBreakpoint(module, line, once);
  }
  fiber().resume();
}

}  // namespace tarvix::script
