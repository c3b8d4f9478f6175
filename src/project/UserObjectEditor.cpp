/*
 * Keeps an editable copy of a project's user-shared object definitions. LoadListObject copies each
 * definition's fields into a plain Item. add, remove and setChecked change only that copy and
 * raise the update flag. SaveListObject then builds a new UserObjectList from the items, in the
 * same order. The list passed to LoadListObject is only read here.
 */
#include "project/UserObjectEditor.h"

namespace tarvix {

namespace {

// Numbers of the localized texts that add returns to say why it refused, so 0 is left free to mean
// success.
constexpr int kNamesMissingText = 239;
constexpr int kNameTakenText = 240;

}  // namespace

bool UserObjectEditor::LoadListObject(const UserObjectList& definitions) {
  items_.clear();
  // Loading clears the flag, so Update reports only changes made after this load.
  update_ = false;
  for (const auto& d : definitions.items()) {
    items_.push_back({d->m_strUserName, d->m_strCreateString, d->m_strDescription, d->m_bChecked, d->m_bLocked,
                      d->m_bAddtoMenu, d->m_Object, false});
  }
  // An empty list gets the default item. It is locked, so remove refuses it, and it is the only
  // item marked isDefault. Loading it does not raise the update flag.
  if (items_.empty()) {
    items_.push_back({QStringLiteral("Qdb"), QStringLiteral("IxoSQL.IxoSQLEngine"), {}, false, true, false, {}, true});
  }
  return true;
}

bool UserObjectEditor::hasName(const QString& userName) const {
  for (const Item& item : items_) {
    // Letter case is ignored, as in UserObjectList::find, so "qdb" counts as taken when "Qdb" is
    // listed.
    if (item.userName.compare(userName, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

int UserObjectEditor::add(const QString& userName, const QString& createString, const QString& description,
                          bool addToMenu) {
  if (userName.isEmpty() || createString.isEmpty()) return kNamesMissingText;
  if (hasName(userName)) return kNameTakenText;
  items_.push_back({userName, createString, description, false, false, addToMenu, {}, false});
  update_ = true;
  return 0;
}

bool UserObjectEditor::canRemove(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) && !items_[index].locked;
}

bool UserObjectEditor::remove(int index) {
  if (!canRemove(index)) return false;
  items_.erase(items_.begin() + index);
  update_ = true;
  return true;
}

void UserObjectEditor::setChecked(int index, bool checked) {
  // An index out of range is ignored, and the update flag stays as it was.
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_[index].checked = checked;
  update_ = true;
}

std::optional<UserObjectList> UserObjectEditor::SaveListObject() const {
  UserObjectList list;
  for (const Item& item : items_) {
    auto definition = makeRef<clsObject>();
    definition->m_strUserName = item.userName;
    definition->m_strCreateString = item.createString;
    definition->m_strDescription = item.description;
    definition->m_bLocked = item.locked;
    definition->m_bChecked = item.checked;
    definition->m_bAddtoMenu = item.addToMenu;
    definition->m_Object = item.object;
    // A shared name that repeats, ignoring case, makes the whole save fail instead of dropping one
    // item.
    if (!list.add(definition)) return std::nullopt;
  }
  return list;
}

}  // namespace tarvix
