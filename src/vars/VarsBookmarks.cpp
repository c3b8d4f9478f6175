/*
 * Stores one flag per slot in a vector sized one above the slot count, so a slot number indexes it
 * directly. The two fixed slots are set again after construction and after clearing, and previous
 * and next scan the flags linearly outward from a slot.
 */
#include "vars/VarsBookmarks.h"

#include <algorithm>

namespace tarvix {

VarsBookmarks::VarsBookmarks(int slotCount, int secondGroupStart)
    : flags_(std::size_t(std::max(slotCount, 0)) + 1, false), secondGroupStart_(secondGroupStart) {
  setFixed();
}

void VarsBookmarks::setFixed() {
  for (int slot : {1, secondGroupStart_})
    if (slot < int(flags_.size())) flags_[std::size_t(slot)] = true;
}

bool VarsBookmarks::isSet(int slot) const { return slot > 0 && slot < int(flags_.size()) && flags_[std::size_t(slot)]; }

bool VarsBookmarks::toggle(int slot) {
  if (slot <= 0 || slot >= int(flags_.size()) || fixed(slot)) return false;
  flags_[std::size_t(slot)] = !flags_[std::size_t(slot)];
  return true;
}

void VarsBookmarks::clear() {
  std::fill(flags_.begin(), flags_.end(), false);
  setFixed();
}

std::optional<int> VarsBookmarks::previous(int slot) const {
  // The scan starts one below the slot, clamped to the last slot: with flags at 1 and 3,
  // previous(5) gives 3. Index 0 is never read.
  for (int row = std::min(slot, int(flags_.size())) - 1; row >= 1; --row)
    if (flags_[std::size_t(row)]) return row;
  return std::nullopt;
}

std::optional<int> VarsBookmarks::next(int slot) const {
  // A negative slot starts the scan at 1.
  for (int row = std::max(slot, 0) + 1; row < int(flags_.size()); ++row)
    if (flags_[std::size_t(row)]) return row;
  return std::nullopt;
}

}  // namespace tarvix
