/*
 * Maps menu and tool-bar indexes to macro slots and back, builds slot captions from the project's
 * macro table, and starts the macro of a chosen slot. slotOfIndex carries the index arithmetic
 * that toolBarKey and choose depend on. choose turns a start into a log message or a warning box.
 * showToolTipsOfEnabledSlots copies tool hints into the project and then signals the change once.
 */
#include "macros/MacroMenu.h"

#include <exception>

#include "base/PromptService.h"
#include "dispatch/AutomationError.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/RunLog.h"
#include "project/clsMacroSetting.h"

namespace tarvix::MacroMenu {
namespace {

// Each group is a separator followed by four slots.
constexpr int kGroupSize = 5;

}  // namespace

// Index 1 opens the first group, so index-1 splits into a group and a place in it, and place 0 is
// the separator. Index 7 gives group 1, place 1, slot 5; index 6 gives place 0, a separator; index
// 26 is the separator before "Register...".
int slotOfIndex(int index) {
  if (index < kFirstIndex || index >= kRegisterIndex) return 0;
  const int group = (index - 1) / kGroupSize;
  const int place = (index - 1) % kGroupSize;
  return place == 0 ? 0 : group * 4 + place;
}

// Inverse of slotOfIndex for slots 1 to 20: slot 5 gives 4/4*5 + 4%4 + 2 = 7, and slot 20 gives
// 4*5 + 3 + 2 = 25.
int indexOfSlot(int slot) { return (slot - 1) / 4 * kGroupSize + (slot - 1) % 4 + 2; }

QString toolBarKey(int index) {
  if (index == kRegisterIndex) return QStringLiteral("reg");
  const int slot = slotOfIndex(index);
  return slot ? QStringLiteral("f%1").arg(slot) : QString();
}

QString caption(int slot, const clsMacroSetting& macro) {
  return QStringLiteral("F&%1 - ").arg(slot) + (macro.bEnabled ? macro.strToolHint : QString());
}

QStringList captions(const Project& project) {
  QStringList result;
  for (int slot = 1; slot <= clsMacroSetting::kSlotCount; ++slot) result << caption(slot, project.macros[slot - 1]);
  return result;
}

QStringList menuOpened(Project& project) {
  const QStringList result = captions(project);
  project.SetStartupEnabled();
  return result;
}

// Started is returned whether the slot was busy, started or not started; only a separator, an
// index out of range or an exception gives Nothing.
Choice choose(Project& project, int index) {
  if (index == kRegisterIndex) return Choice::OpenEditor;
  const int slot = slotOfIndex(index);
  if (!slot) return Choice::Nothing;
  try {
    const clsMacroSetting& macro = project.macros[slot - 1];
    switch (macro.Start(project.scripts())) {
      case clsMacroSetting::StartResult::Busy:
        project.log().WriteMessage(RunLog::macroBusy(slot, macro.strFileName));
        break;
      case clsMacroSetting::StartResult::Started:
        project.log().WriteMessage(RunLog::macroStarted(slot, macro.strFileName, macro.strStartup));
        break;
      case clsMacroSetting::StartResult::NotStarted:
        break;
    }
    return Choice::Started;
  } catch (const AutomationError& error) {
    prompts().messageBox(error.description(), MsgBox::Exclamation, applicationTitle());
    return Choice::Nothing;
  } catch (const std::exception& error) {
    prompts().messageBox(QString::fromUtf8(error.what()), MsgBox::Exclamation, applicationTitle());
    return Choice::Nothing;
  }
}

void showToolTipsOfEnabledSlots(Project& project) {
  for (int slot = 0; slot < clsMacroSetting::kSlotCount; ++slot) {
    const clsMacroSetting& macro = project.macros[slot];
    project.macroToolTips[slot] = macro.bEnabled ? macro.strToolHint : QString();
  }
  // Emitted once, after all twenty tool tips are written, so listeners never see a partly updated
  // set.
  emit project.macroToolTipsChanged();
}

}  // namespace tarvix::MacroMenu
