/*
 * Keeps definitions in the order they were added, and refuses a second definition whose shared
 * name matches one already held, ignoring letter case.
 */
#include "project/UserObjectList.h"

namespace tarvix {

clsObject* UserObjectList::find(const QString& sharedName) const {
  for (const auto& item : items_) {
    if (item->m_strUserName.compare(sharedName, Qt::CaseInsensitive) == 0) return item.get();
  }
  return nullptr;
}

bool UserObjectList::add(Ref<clsObject> definition) {
  if (find(definition->m_strUserName)) return false;
  items_.push_back(std::move(definition));
  return true;
}

}  // namespace tarvix
