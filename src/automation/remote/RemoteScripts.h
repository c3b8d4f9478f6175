#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tarvix {

class ScriptList;
namespace engine {
class IxoScript;
}

namespace remote {

// What other programs may do with a script instance: run it, read its state
// and debug it, not give it objects, files or source text. These are the
// instance members they may call by name.
const QStringList& scriptMembers();

// The run commands other programs send to one script, each the Run menu's
// start or stop mode for that script.
enum class ScriptAction { Start, Cycle, Step, Stop, Pause, CycleStop };

// The action a word names ("start", "cycle", "step", "stop", "pause",
// "cyclestop"; exact, lower case); nothing for any other word.
std::optional<ScriptAction> scriptActionNamed(QStringView word);

// Sends the action to the script; the instance's own refusal arrives as its
// automation error.
void runScriptAction(engine::IxoScript& script, ScriptAction action);

// One row of the script list as other programs see it.
struct ScriptRow {
  int number = 0;       // the row number the list shows (1-based)
  QString file;         // the file as the list shows it
  QString startup;      // the start-up procedure
  int state = 0;        // -1 error, 0 idle, 1 running, 2 paused
  QString info;         // the Info figure the script reports
  bool system = false;  // the system mark
  bool checked = false;
  bool locked = false;
  qint32 instance = 0;  // the instance number, which stays with the script
};

ScriptRow scriptRow(ScriptList& list, int row);
QList<ScriptRow> scriptRows(ScriptList& list);

// The instance with that instance number; error 9 when there is none.
engine::IxoScript& scriptWithInstance(const ScriptList& list, qint32 instance);

}  // namespace remote
}  // namespace tarvix
