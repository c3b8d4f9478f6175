#include "project/clsMacroSetting.h"

#include "engine/instance/IxoScript.h"
#include "project/ScriptList.h"

namespace tarvix {

void clsMacroSetting::Start(const ScriptList& scripts) const {
  if (!bEnabled) return;
  engine::IxoScript* script = scripts.GetIxoScript(strFileName);
  if (!script) return;
  script->setStartupProcedure(strStartup);
  script->startScript(1);
}

}  // namespace tarvix
