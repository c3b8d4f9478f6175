/*
 * Collects the non-empty texts of the script list's File column in row order, or only tests
 * whether any exists.
 */
#include "project/ScriptFileNames.h"

#include "project/ScriptList.h"

namespace tarvix {

QStringList scriptFileNames(const ScriptList& scripts) {
  QStringList names;
  for (int row = 0; row < scripts.count(); ++row) {
    const QString name = scripts.text(row, ScriptList::File);
    if (!name.isEmpty()) names << name;
  }
  return names;
}

bool hasScriptFileName(const ScriptList& scripts) {
  for (int row = 0; row < scripts.count(); ++row)
    if (!scripts.text(row, ScriptList::File).isEmpty()) return true;
  return false;
}

}  // namespace tarvix
