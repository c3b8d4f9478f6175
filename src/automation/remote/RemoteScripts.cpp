/*
 * Gives other programs a fixed view of the script list and a fixed set of run commands. kActions
 * ties each command word to its ScriptAction, to whether it starts or stops the script, and to the
 * mode number passed on; name lookup and dispatch both walk this one table. scriptRow copies a
 * list row into a ScriptRow, and scriptWithInstance finds a script by its instance number.
 */
#include "automation/remote/RemoteScripts.h"

#include "dispatch/AutomationError.h"
#include "project/InstanceCommands.h"
#include "project/ScriptList.h"

namespace tarvix::remote {

namespace {

struct ActionMode {
  const char16_t* word;
  ScriptAction action;
  bool start;
  int mode;
};

// Each action appears once, so a lookup stops at its single entry.
constexpr ActionMode kActions[] = {
    {u"start", ScriptAction::Start, true, 1}, {u"cycle", ScriptAction::Cycle, true, 2},
    {u"step", ScriptAction::Step, true, 3},   {u"stop", ScriptAction::Stop, false, 1},
    {u"pause", ScriptAction::Pause, false, 2}, {u"cyclestop", ScriptAction::CycleStop, false, 3}};

}  // namespace

const QStringList& scriptMembers() {
  static const QStringList members{QStringLiteral("StartScript"),      QStringLiteral("StopScript"),
                                   QStringLiteral("ScriptState"),      QStringLiteral("StartupProcedure"),
                                   QStringLiteral("FileName"),         QStringLiteral("Show"),
                                   QStringLiteral("Hide"),             QStringLiteral("SetBreakpoint"),
                                   QStringLiteral("ClearBreakpoint"),  QStringLiteral("Breakpoints"),
                                   QStringLiteral("CallStack"),        QStringLiteral("Variables")};
  return members;
}

// The comparison is exact: "Start" or " start" give nothing.
std::optional<ScriptAction> scriptActionNamed(QStringView word) {
  for (const ActionMode& entry : kActions) {
    if (word == QStringView(entry.word)) return entry.action;
  }
  return std::nullopt;
}

void runScriptAction(engine::IxoScript& script, ScriptAction action) {
  for (const ActionMode& entry : kActions) {
    if (entry.action != action) continue;
    if (entry.start)
      script.startScript(entry.mode);
    else
      script.stopScript(entry.mode);
    return;
  }
}

// Every field comes from the list except the state and the system mark, which come from the script
// itself.
ScriptRow scriptRow(ScriptList& list, int row) {
  engine::IxoScript* script = list.GetRowScript(row);
  ScriptRow result;
  result.number = list.text(row, ScriptList::Number).toInt();
  result.file = list.text(row, ScriptList::File);
  result.startup = list.text(row, ScriptList::Startup);
  // A row without a script shows state 0, and its system mark stays false.
  result.state = script ? script->scriptState() : 0;
  result.info = list.text(row, ScriptList::Value);
  try {
    result.system = script && instance::isSystem(*script);
  } catch (const AutomationError&) {
    // A mark that cannot be read shows as not set.
  }
  result.checked = list.flag(row, ScriptList::Checked);
  result.locked = list.flag(row, ScriptList::Locked);
  result.instance = list.instanceNumber(row);
  return result;
}

QList<ScriptRow> scriptRows(ScriptList& list) {
  QList<ScriptRow> rows;
  rows.reserve(list.count());
  for (int row = 0; row < list.count(); ++row) rows.append(scriptRow(list, row));
  return rows;
}

// A missing number and a number mapped to a null script both raise error 9.
engine::IxoScript& scriptWithInstance(const ScriptList& list, qint32 instance) {
  const auto& instances = list.instances();
  const auto found = instances.find(instance);
  if (found == instances.end() || !found->second) raiseError(ErrorNumber::SubscriptOutOfRange);
  return *found->second;
}

}  // namespace tarvix::remote
