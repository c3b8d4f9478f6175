/*
 * Registers three script-creatable class names, each with a factory that builds a new object per
 * call. RegExp comes from the engine's native classes rather than from a class defined here.
 */
#include "engine/language/scripting/ScriptingClasses.h"

#include "engine/language/scripting/Dictionary.h"
#include "engine/language/NativeClasses.h"
#include "engine/language/scripting/FileSystemObject.h"

namespace tarvix::scripting {

void registerScriptingClasses(ClassRegistry& registry) {
  registry.add(QStringLiteral("Scripting.Dictionary"), [] { return ObjectRef(new Dictionary); });
  registry.add(QStringLiteral("Scripting.FileSystemObject"), [] { return ObjectRef(new FileSystemObject); });
  registry.add(QStringLiteral("VBScript.RegExp"), [] { return script::newNativeObject(u"RegExp"); });
}

}  // namespace tarvix::scripting
