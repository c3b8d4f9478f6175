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

  enum class StartResult { NotStarted, Started, Busy };
  // Starts the procedure in the script whose list row shows exactly
  // strFileName, leaving the script's own start procedure as it was. Does
  // nothing when the macro is disabled, no row matches, or the script is
  // running or paused (Busy).
  StartResult Start(const ScriptList& scripts) const;
  void Clear() { *this = clsMacroSetting(); }
  clsMacroSetting Clone() const { return *this; }
};

}  // namespace tarvix
