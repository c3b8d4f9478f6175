/*
 * Thin wrappers that reach a script-engine instance's automation members by name through
 * IxoScript::call, choosing a method call, a property get or a property let. Each converts the
 * returned Variant to the type its caller needs. isSystem goes through execute with the word
 * "GetSystem".
 */
#pragma once

// The script-engine instance's automation members the program drives by
// name, as every other client of the component does.

#include "engine/instance/IxoScript.h"

namespace tarvix::instance {

// The word is sent as a string; a parameter that is left out is passed as a missing Variant.
inline Variant execute(engine::IxoScript& script, QStringView word, const Variant& parameter = Variant::missing()) {
  return script.call(u"Execute", CallKind::Method, {Variant(word.toString()), parameter});
}

inline QString role(engine::IxoScript& script) {
  return script.call(u"ScriptRole", CallKind::PropertyGet).toString();
}

inline void setRole(engine::IxoScript& script, const QString& role) {
  script.call(u"ScriptRole", CallKind::PropertyLet, {Variant(role)});
}

inline void setItemEnabled(engine::IxoScript& script, QStringView item, bool enabled) {
  script.call(u"SetItemEnabled", CallKind::Method, {Variant(item.toString()), Variant(enabled)});
}

inline bool isSystem(engine::IxoScript& script) { return execute(script, u"GetSystem").toBool(); }

inline void show(engine::IxoScript& script) { script.call(u"Show", CallKind::Method); }
inline void hide(engine::IxoScript& script) { script.call(u"Hide", CallKind::Method); }

}  // namespace tarvix::instance
