/*
 * Merges every group of built-in functions into one table keyed by lowercase name, which is built
 * on the first lookup.
 */
#include <QHash>

#include "engine/language/builtins/BuiltinSupport.h"

namespace tarvix::builtins {
namespace {

QHash<QString, const Builtin*> buildTable() {
  QHash<QString, const Builtin*> table;
  for (auto group : {conversionBuiltins(), inspectionBuiltins(), stringBuiltins(), formatBuiltins(), mathBuiltins(),
                     dateBuiltins(), arrayBuiltins(), interactionBuiltins(), byteBuiltins(), escapeBuiltins(),
                     engineBuiltins(), localeBuiltins()})
    for (const Builtin& b : group) table.insert(b.name.toString().toLower(), &b);
  return table;
}

}  // namespace

const Builtin* findBuiltin(QStringView name) {
  // Built once, on the first call; lowercasing the query makes lookups case-insensitive, and an
  // unknown name gives nullptr.
  static const QHash<QString, const Builtin*> table = buildTable();
  return table.value(name.toString().toLower(), nullptr);
}

}  // namespace tarvix::builtins
