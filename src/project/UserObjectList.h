#pragma once

#include <QString>
#include <vector>

#include "project/clsObject.h"

namespace tarvix {

// The project's user-shared object definitions in order, each keyed by its
// shared name without regard to letter case.
class UserObjectList {
 public:
  const std::vector<Ref<clsObject>>& items() const { return items_; }
  bool isEmpty() const { return items_.empty(); }
  // nullptr when no definition has that shared name.
  clsObject* find(const QString& sharedName) const;
  // False, and nothing added, when the shared name is taken.
  bool add(Ref<clsObject> definition);

 private:
  std::vector<Ref<clsObject>> items_;
};

}  // namespace tarvix
