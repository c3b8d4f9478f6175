/*
 * Resolves the Run and Window menus' targets to script instances and sends each command to them.
 * targets() builds the list from the ScriptList, in row order or in collection order, and skips
 * rows that have no script. runCommand maps a menu item to a start or stop mode and tries every
 * target, whatever fails. windowCommand stops at the first failure and returns its text.
 * targetToolTip builds the run buttons' tool-tips from a target caption.
 */
#include "mainwindow/RunControl.h"

#include <exception>

#include "dispatch/AutomationError.h"
#include "lang/modLocale.h"
#include "project/InstanceCommands.h"
#include "project/ScriptList.h"

namespace tarvix {

QList<engine::IxoScript*> RunControl::targets(Target target, bool rangeForSelected) const {
  QList<engine::IxoScript*> result;
  auto add = [&](engine::IxoScript* script) {
    if (script) result << script;
  };
  switch (target) {
    case Selected: {
      const int current = scripts_.currentRow();
      // With no current row, Selected gives an empty list, even when a selection end exists.
      if (current < 0) break;
      // Window targets pass false, so the range shrinks to the current row. With the range,
      // current 5 and selection end 2 give rows 2, 3, 4 and 5.
      const int other = rangeForSelected ? scripts_.selectionEnd() : current;
      for (int row = std::min(current, other); row <= std::max(current, other); ++row) add(scripts_.GetRowScript(row));
      break;
    }
    case Checked:
      for (int row = 0; row < scripts_.count(); ++row) {
        if (scripts_.flag(row, ScriptList::Checked)) add(scripts_.GetRowScript(row));
      }
      break;
    case All:
      // All walks the instance collection rather than the grid rows, so row order and the Checked
      // cells play no part.
      for (const auto& [number, script] : scripts_.instances()) add(script.get());
      break;
  }
  return result;
}

QList<engine::IxoScript*> RunControl::runTargets() const { return targets(runTarget, true); }

QList<engine::IxoScript*> RunControl::windowTargets() const { return targets(windowTarget, false); }

void RunControl::runCommand(int item) const {
  struct Command {
    bool start;
    int mode;
  };
  Command command{};
  // Any other item returns before a script is touched, such as the separator positions 4 and 7 of
  // the Run menu.
  switch (item) {
    case Start: command = {true, 1}; break;
    case StepOver: command = {true, 3}; break;
    case Pause: command = {false, 2}; break;
    case Stop:
    case StopAll: command = {false, 1}; break;
    case CycleStart: command = {true, 2}; break;
    case CycleStop: command = {false, 3}; break;
    default: return;
  }
  // Stop All ignores the chosen run target and sends stop mode 1 to every instance.
  const QList<engine::IxoScript*> scripts = item == StopAll ? targets(All, true) : runTargets();
  for (engine::IxoScript* script : scripts) {
    try {
      if (command.start)
        script->startScript(command.mode);
      else
        script->stopScript(command.mode);
    } catch (...) {
      // Run commands try every target; one that fails is passed over.
    }
  }
}

QString RunControl::windowCommand(int item) const {
  // Any other item gives an empty string, the same result as success.
  if (item != Show && item != Hide) return {};
  try {
    for (engine::IxoScript* script : windowTargets()) {
      if (item == Show)
        instance::show(*script);
      else
        instance::hide(*script);
    }
  } catch (const AutomationError& error) {
    // An automation error without a description is reported by its number as text.
    return error.description().isEmpty() ? QString::number(error.number()) : error.description();
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  }
  return {};
}

QString RunControl::targetToolTip(int textNumber, const QString& targetCaption) {
  return LFormat(textNumber, QStringLiteral(" [") + PlainCaption(targetCaption) + QLatin1Char(']'));
}

}  // namespace tarvix
