#include "project/clsMacroSetting.h"

#include "engine/instance/IxoScript.h"
#include "project/ScriptList.h"

namespace tarvix {

clsMacroSetting::StartResult clsMacroSetting::Start(const ScriptList& scripts) const {
  if (!bEnabled) return StartResult::NotStarted;
  engine::IxoScript* script = scripts.GetIxoScript(strFileName);
  if (!script) return StartResult::NotStarted;
  const int state = script->scriptState();
  if (state == 1 || state == 2) return StartResult::Busy;
  // The start procedure is read as the run starts; the script keeps its own
  // for the next Start from the list or its window.
  const QString own = script->startupProcedure();
  script->setStartupProcedure(strStartup);
  script->startScript(1);
  script->setStartupProcedure(own);
  return StartResult::Started;
}

}  // namespace tarvix
