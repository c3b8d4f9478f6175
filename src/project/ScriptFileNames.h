#pragma once

#include <QStringList>

namespace tarvix {

class ScriptList;

// The file names that column 1 of the script list shows, in row order,
// leaving out empty ones: the choices of the task and macro editors.
QStringList scriptFileNames(const ScriptList& scripts);
// Whether that list would not be empty, without making it.
bool hasScriptFileName(const ScriptList& scripts);

}  // namespace tarvix
