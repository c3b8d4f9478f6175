#pragma once

#include <QString>

namespace tarvix {

class ScriptList;

// One of the twenty function-key macros: a script of the project and the
// procedure to start in it.
struct clsMacroSetting {
  static constexpr int kSlotCount = 20;

  bool bEnabled = false;
  QString strFileName;  // the script as column 1 of the script list shows it
  QString strStartup;
  QString strToolHint;

  // Starts the procedure in the script whose list row shows exactly
  // strFileName; does nothing when the macro is disabled or no row matches.
  void Start(const ScriptList& scripts) const;
  void Clear() { *this = clsMacroSetting(); }
  clsMacroSetting Clone() const { return *this; }
};

}  // namespace tarvix
