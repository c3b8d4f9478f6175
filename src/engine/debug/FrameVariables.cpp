/*
 * Builds what the debugging panes show from a fiber: the call stack, the variables visible in one
 * frame, and a tree of child entries for arrays, script objects and dictionaries. It also writes
 * an edited value back into a variable. Each entry comes from describe, which records the type
 * name, display text and type code and recurses into children, bounded by kShownDepth levels and
 * kShownChildren entries per parent. A variable is addressed by the scope and slot index that
 * frameVariables records, so setFrameVariable can find it again through variableOf.
 */
#include "engine/debug/FrameVariables.h"

#include "dispatch/AutomationError.h"
#include "dispatch/DispatchObject.h"
#include "dispatch/SafeArray.h"
#include "engine/converter/ValueText.h"
#include "engine/language/Execution.h"
#include "engine/language/Runtime.h"
#include "engine/language/ScriptObject.h"
#include "engine/language/builtins/Builtins.h"
#include "engine/language/scripting/Dictionary.h"

namespace tarvix::engine {
namespace {

using script::CompiledProc;

QString typeNameOf(const Variant& value) {
  // Looked up once; the script language's own TypeName then supplies the type shown.
  static const builtins::Builtin* typeName = builtins::findBuiltin(u"TypeName");
  Variant arg = value;
  builtins::BuiltinCall call{std::span<Variant>(&arg, 1)};
  return typeName->fn(call).toString();
}

QString boundsText(const SafeArray& array) {
  QStringList dims;
  for (const SafeArray::Bound& b : array.bounds()) dims << QStringLiteral("%1 To %2").arg(b.lower).arg(b.upper());
  return QLatin1Char('(') + dims.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString valueText(const Variant& value) {
  if (value.isArray()) return boundsText(value.rawArray());
  if (value.isObject()) return value.isNothing() ? QStringLiteral("Nothing") : value.rawObject()->typeName();
  try {
    const QString text = valueToText(value);
    return text.mid(text.indexOf(QLatin1Char(',')) + 1);
  } catch (const AutomationError&) {
    return QStringLiteral("???");
  }
}

DebugVariable describe(const QString& name, const Variant& value, int depth);

// Appends a child unless the limit is reached; false once it is.
bool addChild(DebugVariable& parent, DebugVariable child) {
  // At the limit one "…" entry is added instead, and the false return makes the caller stop, so it
  // is added only once.
  if (static_cast<int>(parent.children.size()) >= kShownChildren) {
    DebugVariable more;
    more.name = QStringLiteral("…");
    parent.children.push_back(std::move(more));
    return false;
  }
  parent.children.push_back(std::move(child));
  return true;
}

// Walks the storage in order while stepping an index vector like an odometer: bounds (1 to 2, 0 to
// 1) name the children (1, 0), (1, 1), (2, 0), (2, 1).
void describeArray(DebugVariable& v, const SafeArray& array, int depth) {
  const auto& bounds = array.bounds();
  std::vector<std::int32_t> index(bounds.size());
  for (std::size_t i = 0; i < bounds.size(); ++i) index[i] = bounds[i].lower;
  for (const Variant& element : array.data()) {
    QStringList parts;
    for (std::int32_t i : index) parts << QString::number(i);
    if (!addChild(v, describe(QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')'), element, depth)))
      return;
    // The last index varies fastest.
    for (std::size_t d = bounds.size(); d-- > 0;) {
      if (++index[d] <= bounds[d].upper()) break;
      index[d] = bounds[d].lower;
    }
  }
}

// Looks the member up by name and reads it as a property with no arguments.
Variant callMember(DispatchObject* object, const char16_t* name) {
  const int id = object->memberId(QStringView(name));
  return object->invoke(id, CallKind::PropertyGet, {});
}

void describeObject(DebugVariable& v, DispatchObject* object, int depth) {
  // Script objects list their fields under the class's field names, as far as both lists reach.
  if (script::ScriptObject* so = script::asScriptObject(object)) {
    const QStringList& names = so->scriptClass().fieldNames;
    for (int i = 0; i < names.size() && i < static_cast<int>(so->fields().size()); ++i)
      if (!addChild(v, describe(names[i], so->fields()[i], depth))) return;
    return;
  }
  // Dictionaries read Keys and Items and pair them by position, naming each item by its key in
  // brackets; other objects get no children.
  if (dynamic_cast<scripting::Dictionary*>(object)) {
    const Variant keys = callMember(object, u"Keys");
    const Variant items = callMember(object, u"Items");
    const auto& k = keys.rawArray().data();
    const auto& it = items.rawArray().data();
    for (std::size_t i = 0; i < k.size() && i < it.size(); ++i)
      if (!addChild(v, describe(QLatin1Char('[') + valueText(k[i]) + QLatin1Char(']'), it[i], depth))) return;
  }
}

DebugVariable describe(const QString& name, const Variant& raw, int depth) {
  const Variant& value = raw.deref();
  DebugVariable v;
  v.name = name;
  v.type = typeNameOf(value);
  v.value = valueText(value);
  v.code = static_cast<int>(value.vartype());
  // Children are built only below the depth limit, each one level deeper, so the tree stops after
  // kShownDepth levels.
  if (depth >= kShownDepth) return v;
  if (value.isArray()) describeArray(v, value.rawArray(), depth + 1);
  else if (value.isObject() && !value.isNothing()) describeObject(v, value.rawObject(), depth + 1);
  return v;
}

DebugVariable frameVariable(DebugVariable::Scope scope, int index, const QString& name, const Variant& value) {
  DebugVariable v = describe(name, value, 0);
  v.scope = scope;
  v.index = index;
  return v;
}

Variant& variableOf(script::Execution& fiber, std::size_t frame, DebugVariable::Scope scope, int index) {
  const script::Execution::FrameView f = fiber.frame(frame);
  switch (scope) {
    case DebugVariable::Scope::Argument:
    case DebugVariable::Scope::Local:
      // Slot 0 is never a variable, as in frameVariables; the local is dereferenced, so a write
      // goes to the variable it refers to.
      if (index > 0 && index < static_cast<int>(f.proc->localNames.size())) return f.locals[index].deref();
      break;
    case DebugVariable::Scope::Me:
      if (script::ScriptObject* so = f.me ? script::asScriptObject(f.me) : nullptr)
        if (index >= 0 && index < static_cast<int>(so->fields().size())) return so->fields()[index];
      break;
    case DebugVariable::Scope::Global: {
      script::Globals& globals = fiber.runtime().program.globals;
      if (index >= 0 && index < globals.variableCount()) return globals.slot(index);
      break;
    }
    // Child entries have no slot of their own and cannot be set.
    case DebugVariable::Scope::Child: break;
  }
  throw AutomationError(ErrorNumber::InvalidProcedureCall);
}

}  // namespace

std::vector<StackEntry> callStack(const script::Execution& fiber) {
  std::vector<StackEntry> stack;
  for (std::size_t i = 0; i < fiber.frameCount(); ++i) {
    const script::Execution::FrameView f = fiber.frame(i);
    StackEntry entry;
    // Snippet frames hold immediate text; they and top-level frames get no procedure name, and
    // class members are named Owner.Name.
    entry.executedText = f.proc->kind == CompiledProc::Kind::Snippet;
    if (f.proc->kind != CompiledProc::Kind::TopLevel && !entry.executedText)
      entry.procedure = f.proc->owner ? f.proc->owner->name + QLatin1Char('.') + f.proc->name : f.proc->name;
    entry.module = f.module;
    entry.line = f.line;
    stack.push_back(entry);
  }
  return stack;
}

std::vector<DebugVariable> frameVariables(script::Execution& fiber, std::size_t frame) {
  std::vector<DebugVariable> list;
  if (frame >= fiber.frameCount()) return list;
  const script::Execution::FrameView f = fiber.frame(frame);
  // Snippet frames list no locals; slots 1 to paramCount are arguments and later ones locals, and
  // unnamed slots are skipped.
  if (f.proc->kind != CompiledProc::Kind::Snippet) {
    const auto& names = f.proc->localNames;
    for (int slot = 1; slot < static_cast<int>(names.size()); ++slot) {
      if (names[slot].isEmpty()) continue;
      const auto scope = slot <= f.proc->paramCount ? DebugVariable::Scope::Argument : DebugVariable::Scope::Local;
      list.push_back(frameVariable(scope, slot, names[slot], f.locals[slot]));
    }
  }
  if (script::ScriptObject* so = f.me ? script::asScriptObject(f.me) : nullptr) {
    const QStringList& names = so->scriptClass().fieldNames;
    for (int i = 0; i < names.size() && i < static_cast<int>(so->fields().size()); ++i)
      list.push_back(frameVariable(DebugVariable::Scope::Me, i, names[i], so->fields()[i]));
  }
  // Globals come last, after the Me fields.
  script::Globals& globals = fiber.runtime().program.globals;
  for (int i = 0; i < globals.variableCount(); ++i)
    list.push_back(frameVariable(DebugVariable::Scope::Global, i, globals.variableName(i), globals.slot(i)));
  return list;
}

DebugVariable describeValue(const QString& name, const Variant& value) { return describe(name, value, 0); }

void setFrameVariable(script::Execution& fiber, std::size_t frame, DebugVariable::Scope scope, int index, int typeCode,
                      const QString& text) {
  // Only a paused fiber may be changed.
  if (frame >= fiber.frameCount() || fiber.state() != script::FiberState::Paused)
    throw AutomationError(ErrorNumber::InvalidProcedureCall);
  Variant& target = variableOf(fiber, frame, scope, index);
  if (target.isObject()) throw AutomationError(ErrorNumber::TypeMismatch);
  // Empty and Null take no value text, so whatever was typed is dropped.
  const bool noText = typeCode == static_cast<int>(VarType::Empty) || typeCode == static_cast<int>(VarType::Null);
  // Builds the type-and-text form, as "3,42" for a Long; textToValue raises before the assignment
  // when the text does not fit, leaving the variable unchanged.
  target = textToValue(QString::number(typeCode) + QLatin1Char(',') + (noText ? QString() : text));
}

}  // namespace tarvix::engine
