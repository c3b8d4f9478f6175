/*
 * Keeps the editor's working copies of the project's macro slots and the position of the shown
 * one. Each slot is cloned in when the editor is built and cloned back out only in commit, so no
 * edit reaches the project before that. Every change to the shown slot goes through store, which
 * replaces the slot at position_ with a clone of the given fields.
 */
#include "macros/MacroEditor.h"

#include "macros/MacroMenu.h"
#include "project/Project.h"

namespace tarvix {

MacroEditor::MacroEditor(const Project& project) {
  for (int slot = 0; slot < clsMacroSetting::kSlotCount; ++slot) table_[slot] = project.macros[slot].Clone();
}

QString MacroEditor::label(int position, const clsMacroSetting& macro) {
  return QStringLiteral("F%1 - ").arg(position + 1) + macro.strToolHint;
}

QStringList MacroEditor::labels() const {
  QStringList result;
  for (int position = 0; position < clsMacroSetting::kSlotCount; ++position) result << label(position);
  return result;
}

void MacroEditor::store(const clsMacroSetting& fields) { table_[position_] = fields.Clone(); }

void MacroEditor::choose(int position, const clsMacroSetting& fields) {
  store(fields);
  show(position);
}

void MacroEditor::show(int position) {
  // An out-of-range position leaves position_ as it was, so choose(-1, fields) still stores the
  // fields but keeps showing the same slot.
  if (position >= 0 && position < clsMacroSetting::kSlotCount) position_ = position;
}

void MacroEditor::clearShown() { table_[position_].Clear(); }

void MacroEditor::clearAll() {
  for (clsMacroSetting& macro : table_) macro.Clear();
  position_ = 0;
}

void MacroEditor::commit(Project& project, const clsMacroSetting& fields) {
  store(fields);
  for (int slot = 0; slot < clsMacroSetting::kSlotCount; ++slot) project.macros[slot] = table_[slot].Clone();
  MacroMenu::showToolTipsOfEnabledSlots(project);
  project.setModified(true);
}

}  // namespace tarvix
