#pragma once

#include <QStringList>
#include <array>

#include "project/clsMacroSetting.h"

namespace tarvix {

class Project;

// The macro editor's working table: copies of the project's twenty macro
// slots that the editor changes, and the position (0 to 19) of the slot its
// fields show. Only commit() writes the table back; dropping the editor
// leaves the project's slots as they were.
class MacroEditor {
 public:
  using Slots = std::array<clsMacroSetting, clsMacroSetting::kSlotCount>;

  explicit MacroEditor(const Project& project);

  // The list entry of a slot: "F", its number, " - " and its tool hint,
  // whether the slot is enabled or not.
  static QString label(int position, const clsMacroSetting& macro);
  QString label(int position) const { return label(position, table_[position]); }
  QStringList labels() const;

  int position() const { return position_; }
  const clsMacroSetting& shown() const { return table_[position_]; }
  const Slots& table() const { return table_; }

  // StoreMacro: the shown slot takes the fields' values.
  void store(const clsMacroSetting& fields);
  // Stores the fields into the shown slot, then shows the slot at the position.
  void choose(int position, const clsMacroSetting& fields);
  // Shows the slot at the position without storing anything.
  void show(int position);
  // Empties the shown slot.
  void clearShown();
  // Empties every working slot and shows the first.
  void clearAll();
  // Stores the fields, writes every slot back into the project, gives the
  // tool-bar buttons the tool hints of the enabled slots and marks the
  // project modified.
  void commit(Project& project, const clsMacroSetting& fields);

 private:
  Slots table_;
  int position_ = 0;
};

}  // namespace tarvix
