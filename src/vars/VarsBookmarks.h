#pragma once

#include <optional>
#include <vector>

namespace tarvix {

// The Vars editor's bookmarks, one flag per slot (1-based). The first slot
// and the first slot of the second group are always bookmarked: toggling
// them does nothing and clearing keeps them.
class VarsBookmarks {
 public:
  VarsBookmarks(int slotCount, int secondGroupStart);

  bool isSet(int slot) const;
  // False when the slot is one of the two that stay bookmarked.
  bool toggle(int slot);
  void clear();
  // The nearest bookmarked slot before or after the given one.
  std::optional<int> previous(int slot) const;
  std::optional<int> next(int slot) const;

 private:
  bool fixed(int slot) const { return slot == 1 || slot == secondGroupStart_; }
  void setFixed();

  std::vector<bool> flags_;  // index 0 unused
  int secondGroupStart_;
};

}  // namespace tarvix
