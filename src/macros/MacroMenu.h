#pragma once

#include <QString>
#include <QStringList>

namespace tarvix {

class Project;
struct clsMacroSetting;

// The Macro menu and the macro tool bar without their widgets. Both list the
// same positions (indexes 1 to 27): five groups of four function-key items
// (F1 to F20) with separators between them, then "Register...", which opens
// the macro editor. The window builds its menu items and buttons from these
// indexes and keys and calls back here when one is chosen.
namespace MacroMenu {

constexpr int kFirstIndex = 1;
constexpr int kLastIndex = 27;
constexpr int kRegisterIndex = 27;

// The slot (1 to 20) of a menu or tool-bar index; 0 for a separator and
// for "Register...".
int slotOfIndex(int index);
// The index of a slot.
int indexOfSlot(int slot);
// The tool-bar key of an index: "f1" to "f20", "reg", or empty for a separator.
QString toolBarKey(int index);
// The menu caption of a slot item: "F&", the slot number, " - " and, for an
// enabled slot, its tool hint.
QString caption(int slot, const clsMacroSetting& macro);
// The captions of slots 1 to 20.
QStringList captions(const Project& project);
// As the menu opens: the captions to show, and the project's start-procedure
// state brought up to date for the current script row.
QStringList menuOpened(Project& project);

enum class Choice { Nothing, Started, OpenEditor };
// Chooses the item or button at the index: a slot starts its macro (when
// enabled and its script is listed), "Register..." asks for the editor.
// A failing start shows its description in a warning box.
Choice choose(Project& project, int index);

// After the editor's OK: a slot's button shows its tool hint only while the
// slot is enabled.
void showToolTipsOfEnabledSlots(Project& project);

}  // namespace MacroMenu

}  // namespace tarvix
