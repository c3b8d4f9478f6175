// What a script asks about the engine and its host: ScriptEngine and its
// version numbers, GetObject.
#include "dispatch/ClassRegistry.h"
#include "engine/language/builtins/BuiltinSupport.h"

namespace tarvix::builtins {
namespace {

Variant scriptEngine(BuiltinCall&) { return Variant(QStringLiteral("Tarvix")); }
// The language level scripts test for (If ScriptEngineMajorVersion < 5 ...).
Variant majorVersion(BuiltinCall&) { return Variant(std::int32_t{5}); }
Variant minorVersion(BuiltinCall&) { return Variant(std::int32_t{8}); }
Variant buildVersion(BuiltinCall&) { return Variant(std::int32_t{1}); }

// GetObject([path][, class]): with a class and no path, a new object of the
// class (there is no table of running objects to take one from). Objects
// named by a file path are not served: error 432.
Variant getObject(BuiltinCall& c) {
  const QString path = c.has(0) ? c.arg(0).toString() : QString();
  if (!path.isEmpty() || !c.has(1))
    raiseError(432);
  const ClassRegistry& registry = c.classes ? *c.classes : ClassRegistry::global();
  return Variant(registry.create(c.arg(1).toString()));
}

constexpr Builtin kBuiltins[] = {
    {u"ScriptEngine", scriptEngine, 0, 0},
    {u"ScriptEngineMajorVersion", majorVersion, 0, 0},
    {u"ScriptEngineMinorVersion", minorVersion, 0, 0},
    {u"ScriptEngineBuildVersion", buildVersion, 0, 0},
    {u"GetObject", getObject, 0, 2},
};

}  // namespace

std::span<const Builtin> engineBuiltins() { return kBuiltins; }

}  // namespace tarvix::builtins
