/*
 * Holds the project's Vars event bindings and turns the working list into a generated dispatcher
 * procedure for the chosen handler script. DispatcherText builds an endless loop: for each binding
 * it tests the variable's Changed flag, calls the handler and resets the flag. AddDispatchFunction
 * writes that text into the handler script's instance, makes the procedure its startup, and passes
 * the file name to SetEventScript.
 */
#include "project/VarsEventBindings.h"

#include <QStringList>

#include "base/PromptService.h"
#include "engine/instance/IxoScript.h"
#include "lang/modLocale.h"
#include "project/MessageLog.h"
#include "project/ScriptList.h"

namespace tarvix {

const QString VarsEventBindings::kNoHandlerFile = QStringLiteral("(None)");

void VarsEventBindings::CreateClone() {
  working_.clear();
  for (const auto& binding : project_) working_.push_back(binding->Clone());
}

void VarsEventBindings::clearBindings() {
  project_.clear();
  working_.clear();
}

QString VarsEventBindings::DispatcherText(const EventSettingList& bindings) {
  // Example: one binding with VarsID "3" and handler "OnVar3" yields: Sub Dispatcher__(), Do, If
  // Vars(3).Changed Then OnVar3:Vars(3).Changed = False, Ext.Delay 0, Loop, End Sub.
  QStringList lines{QStringLiteral("Sub Dispatcher__()"), QStringLiteral("  Do")};
  for (const auto& b : bindings) {
    lines << QStringLiteral("     If Vars(%1).Changed Then %2:Vars(%1).Changed = False")
                 .arg(b->m_strVarsID, b->m_strHandlerName);
  }
  lines << QStringLiteral("     Ext.Delay 0") << QStringLiteral("  Loop") << QStringLiteral("End Sub");
  return lines.join(QStringLiteral("\r\n"));
}

bool VarsEventBindings::AddDispatchFunction(ScriptList& scripts, MessageLog& log) {
  try {
    if (ScriptFileName != kNoHandlerFile && !ScriptFileName.isEmpty()) {
      // With no bindings left, the handler file name is cleared, so SetEventScript below receives
      // empty text.
      if (working_.empty()) {
        ScriptFileName.clear();
      } else {
        engine::IxoScript* script = scripts.GetIxoScript(ScriptFileName);
        if (!script) {
          log.WriteMessage(LStr(252), QVariantList{LStr(252), int(MsgBox::Exclamation)});
          return false;
        }
        script->setModuleText(DispatcherText(working_));
        script->setStartupProcedure(QString::fromUtf16(kDispatcherName));
      }
    }
    // Also reached for "(None)" or an empty name, which are passed on as they stand.
    return scripts.SetEventScript(ScriptFileName);
  } catch (...) {
    return false;
  }
}

}  // namespace tarvix
