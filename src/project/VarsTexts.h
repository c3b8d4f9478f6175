#pragma once

#include "engine/context/DataStoreLink.h"

namespace tarvix {

// The help and macro texts of the Vars slots (1-based), reached through a
// data-store link as the Vars editor and the project loader and saver use
// them.
class VarsTexts {
 public:
  explicit VarsTexts(Ref<engine::DataStoreLink> link);

  int slotCount() const;
  QString VarsHelp(int slot) const;
  void setVarsHelp(int slot, const QString& text);
  QString VarsMacro(int slot) const;
  void setVarsMacro(int slot, const QString& text);
  void clearHelp();
  void clearMacro();

 private:
  Ref<engine::DataStoreLink> link_;
  Ref<engine::VariableHandle> slotCount_;
};

}  // namespace tarvix
