/*
 * For this object's lifetime, installs a Vars store reporter that writes each message to the log
 * with a warning-box style. The destructor clears it.
 */
#include "mainwindow/VarsProblemReports.h"

#include "base/PromptService.h"
#include "engine/store/VarsStore.h"
#include "project/MessageLog.h"

namespace tarvix {

VarsProblemReports::VarsProblemReports(MessageLog& log) {
  engine::setVarsProblemReporter([&log](const QString& message) {
    log.WriteMessage(message, QVariantList{message, int{MsgBox::Exclamation}});
  });
}

VarsProblemReports::~VarsProblemReports() { engine::setVarsProblemReporter({}); }

}  // namespace tarvix
