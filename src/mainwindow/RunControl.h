#pragma once

#include <QList>
#include <QString>

namespace tarvix {

namespace engine {
class IxoScript;
}
class ScriptList;

// The Run and Window menus' commands and their targets. A run target of
// Selected is the selected range in ascending row order; a window target of
// Selected is the current row only. Checked is every row whose Checked cell
// reads true, in row order; All is the script collection in the order the
// instances were added.
class RunControl {
 public:
  enum Target : int { Selected = 0, Checked = 1, All = 2 };
  // Run menu items that act on the run target (the others do nothing here).
  enum RunItem : int { Start = 0, StepOver = 1, Pause = 2, Stop = 3, CycleStart = 5, CycleStop = 6, StopAll = 10 };
  enum WindowItem : int { Show = 0, Hide = 1 };

  explicit RunControl(ScriptList& scripts) : scripts_(scripts) {}

  Target runTarget = Selected;
  Target windowTarget = Selected;
  void resetTargets() { runTarget = windowTarget = Selected; }

  QList<engine::IxoScript*> runTargets() const;
  QList<engine::IxoScript*> windowTargets() const;

  // Sends the item's start or stop mode to every target instance (every
  // script for Stop All). A failing instance is skipped.
  void runCommand(int item) const;
  // Shows or hides the target windows; the first failure ends the command and
  // gives its description, otherwise the result is empty.
  QString windowCommand(int item) const;

  // Tool-tip of a run button for the chosen target's menu caption, e.g.
  // "Start [Selected]" from text 129 and "&Selected".
  static QString targetToolTip(int textNumber, const QString& targetCaption);

 private:
  QList<engine::IxoScript*> targets(Target target, bool rangeForSelected) const;
  ScriptList& scripts_;
};

}  // namespace tarvix
